#include "sim/InvariantChecker.h"
#include "game/FightFixture.h"
#include "platform/Preferences.h"
#include "scene/SceneTree.h"
#include "scene/Templates.h"
#include "sim/GameView.h"
#include "state/BasicItemScript.h"
#include "state/SaveScript.h"

#include <gtest/gtest.h>

#include <functional>

namespace mh::test {
namespace {

// Floor 0 of a fresh run against a Slime and a Ghost, seen as the simulator sees it.
struct FightOnFloor {
    FightOnFloor() { game.begin({"Slime", "Ghost"}); }
    Fight game;
    sim::GameView view{game.tree()};
};

TEST(Invariants, AHealthyFightKeepsEveryRule)
{
    FightOnFloor fight;
    EXPECT_EQ(sim::checkRunState(fight.view), std::nullopt);
}

// Each deliberately broken state is caught and named.
TEST(Invariants, ABrokenStateIsCaughtAndNamed)
{
    struct Case {
        const char* what;
        std::function<void(Fight&)> breakIt;
        const char* named;
    };
    const Case cases[] = {
        {"a turn state that does not exist", [](Fight& f) { f.fm().CurrentTurn = "Enemy5"; }, "Enemy5"},
        {"an empty turn state", [](Fight& f) { f.fm().CurrentTurn = ""; }, "turn state"},
        {"a fifth enemy",
         [](Fight& f) {
             for (int i = 0; i < 3; ++i) f.session->templates().instantiate("Cards/Enemies/Slime", f.row());
         },
         "5 cards"},
        {"a hand of four", [](Fight& f) { f.hand()->child(4)->detach(); }, "hand holds 4"},
        {"a negative maximum of health", [](Fight& f) { f.stats().MaxHealth = -1; }, "MaxHealth"},
        {"a negative quiver", [](Fight& f) { f.attack().MaxBolts = -3; }, "MaxBolts is -3"},
        {"a negative item maximum",
         [](Fight& f) { f.node("Inventory/ItemInventory/WillPotion/Item")->get<BasicItemScript>()->MaxAmount = -2; },
         "WillPotion"},
        {"an enemy with a negative maximum", [](Fight& f) { f.enemy(1).MaxHealth = -4; }, "MaxHealth of Ghost"},
    };
    for (const Case& c : cases) {
        FightOnFloor fresh;
        c.breakIt(fresh.game);
        auto found = sim::checkRunState(fresh.view);
        ASSERT_TRUE(found.has_value()) << c.what;
        EXPECT_NE(found->find(c.named), std::string::npos) << c.what << ": " << *found;
    }
}

TEST(FeedLines, WholeLinesPassAndLinesWithAMissingPieceAreCaught)
{
    struct Case {
        const char* line;
        bool whole;
    };
    const Case cases[] = {
        {"Slash damages Slime for 2 HP!", true},
        {"The Ghost moans to itself in agony.", true},
        {"Slertch uses the poison inflicted on him and converts it into 6 HP!", true},
        {"", false},
        {"Slash damages  for 2 HP!", false},
        {" has died!", false},
        {"Your crossbow deals 1 damage to !", false},
        {"Healed nan HP!", false},
        {"Whirlwind damages all enemies for around -inf HP!", false},
        {"You've waited and regained 3 will power", false},
        {"Two\nlines!", false},
    };
    for (const Case& c : cases) EXPECT_EQ(sim::checkFeedLine(c.line) == std::nullopt, c.whole) << '"' << c.line << '"';
}

class SaveRoundTrip : public testing::Test {
protected:
    std::optional<std::string> check(const sim::StoreValues& values)
    {
        auto templates = std::make_shared<TemplateLibrary>(game.session->templates().directory());
        return sim::checkSaveRestores(values, *pattern, templates);
    }
    FightOnFloor fight;
    Fight& game = fight.game;
    // The scene as it stands when it is loaded, which the checker copies for each restore.
    std::unique_ptr<Node> pattern = game.session->scenes().load("Game");
};

TEST_F(SaveRoundTrip, ARealSaveRestoresToTheSameRun)
{
    game.enemy(0).Health = 2;
    game.enemy(1).Poisoned = 3;
    game.stats().Willpower = 17;
    SaveScript::SaveGame(&game.tree());
    EXPECT_EQ(check(game.prefs().values()), std::nullopt);
}

// A save the restore cannot carry over whole is caught, named by its key: a value that does not come
// back, and a key the save leaves out, which saving the restored run writes again.
TEST_F(SaveRoundTrip, ASaveThatDoesNotComeBackIsCaught)
{
    struct Case {
        const char* key;
        std::optional<PrefValue> value;  // none: the key is left out of the save
    };
    const Case cases[] = {
        {"Enemy1", std::string("Dragon")},   // no such enemy: it is left out of the row
        {"Card2", std::string("Teleport")},  // no such card: another is drawn in its place
        {"PlayerMaxBolts", 5'000'000},       // beyond what a restore takes: it comes back smaller
        {"Coins", std::string("12")},        // of another type: it reads as 0
        {"PlayerWillpower", std::nullopt},   // not saved: the restore starts it afresh
        {"Item1", std::nullopt},
    };
    game.stats().Willpower = 17;
    SaveScript::SaveGame(&game.tree());
    for (const Case& c : cases) {
        auto values = game.prefs().values();
        ASSERT_TRUE(values.count(c.key)) << c.key;
        if (c.value) values[c.key] = *c.value;
        else values.erase(c.key);
        auto found = check(values);
        ASSERT_TRUE(found.has_value()) << c.key;
        EXPECT_NE(found->find(c.key), std::string::npos) << *found;
    }
}

// As a run goes: each flush that brings a new save is tried, also after flushes that only moved the
// highscore, whichever way the store took the change; a sound save between them passes.
TEST_F(SaveRoundTrip, EachNewSaveIsTriedAsItIsFlushed)
{
    SaveScript::SaveGame(&game.tree());
    const sim::StoreValues good = game.prefs().values();
    auto with = [&good](const char* key, std::optional<PrefValue> value) {
        sim::StoreValues values = good;
        if (value) values[key] = *value;
        else values.erase(key);
        return values;
    };
    auto copyOver = [](MemoryPreferences& store, const sim::StoreValues& values) { store.replaceAll(values); };
    struct Case {
        const char* key;
        std::function<void(MemoryPreferences&)> change;
    };
    const Case cases[] = {
        {"Enemy1", [](MemoryPreferences& s) { s.setString("Enemy1", "Dragon"); }},
        {"Item1", [](MemoryPreferences& s) { s.deleteKey("Item1"); }},
        // Copied over in place, as the probe's own store takes each save, and taken whole.
        {"Card2", [&](MemoryPreferences& s) { copyOver(s, with("Card2", std::string("Teleport"))); }},
        {"Item1", [&](MemoryPreferences& s) { copyOver(s, with("Item1", std::nullopt)); }},
        {"Card2", [&](MemoryPreferences& s) { s.replaceAll(with("Card2", std::string("Teleport"))); }},
    };
    for (const Case& c : cases) {
        sim::InvariantChecker checker(fight.view, pattern.get(),
                                      std::make_shared<TemplateLibrary>(game.session->templates().directory()));
        MemoryPreferences store;
        store.replaceAll(good);
        store.flush();
        EXPECT_EQ(checker.afterFrame(store), std::nullopt) << c.key;
        store.setInt("BETA_Highscore", 40);
        store.flush();
        EXPECT_EQ(checker.afterFrame(store), std::nullopt) << c.key;
        store.setInt("Coins", 25);  // a new save that comes back whole
        store.flush();
        EXPECT_EQ(checker.afterFrame(store), std::nullopt) << c.key << ": a sound save";
        c.change(store);
        EXPECT_EQ(checker.afterFrame(store), std::nullopt) << c.key << ": tried before the flush";
        store.flush();
        auto found = checker.afterFrame(store);
        ASSERT_TRUE(found.has_value()) << c.key;
        EXPECT_NE(found->find(c.key), std::string::npos) << *found;
    }
}

}  // namespace
}  // namespace mh::test
