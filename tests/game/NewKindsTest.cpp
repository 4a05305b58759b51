// A card and an enemy added as records alone (tests/fixtures/new-kinds), with no code and no template
// of their own: each borrows another kind's look. They must be dealt, fought, described, saved and
// restored, and played by both bots like the game's own kinds.
#include "enemies/EnemyMoves.h"
#include "game/FightFixture.h"
#include "run/DetailsPanel.h"
#include "state/SaveScript.h"
#include "sim/Simulator.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace mh::test {
namespace {

namespace fs = std::filesystem;

// The game's assets with the fixture's records added to its own.
class NewKinds : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new TempDir;
        fs::copy(defaultAssetFolder(), assets(), fs::copy_options::recursive);
        fs::copy(fs::path(MURKHOLLOW_FIXTURES) / "new-kinds", assets(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The card inventory is what the draw deals from: the new card gets a slot of its own, as
        // docs/content.md says to give it.
        const fs::path inventory = assets() / "scenes/Game/CardInventory.json";
        nlohmann::json scene = nlohmann::json::parse(std::ifstream(inventory));
        nlohmann::json slot = scene["children"].back();
        slot["name"] = "Slot7";
        slot["behaviours"][0]["fields"]["Selected"] = "Frostbite";
        scene["children"].push_back(slot);
        std::ofstream(inventory) << scene.dump(1);
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }
    static fs::path assets() { return *dir_ / "assets"; }

    // Floor 0 dealt with one Gloomcap (the draws 30 to 90 are its own).
    static void dealGloomcap(Fight& game)
    {
        game.frames(1);
        game.random().pushInt(1);
        game.random().pushInt(30);
        game.seconds(2.1);
        game.feed.clear();
    }

    static std::string text(Node* card, const char* part) { return findPath(card, part)->text()->text; }

private:
    static TempDir* dir_;
};

TempDir* NewKinds::dir_ = nullptr;

TEST_F(NewKinds, AreDealtFoughtAndDescribedFromTheirRecordsAlone)
{
    Fight game(nullptr, nullptr, assets());
    dealGloomcap(game);
    ASSERT_EQ(Fight::living(game.row()).size(), 1u);
    EnemyStats& gloomcap = game.enemy(0);
    EXPECT_EQ(gloomcap.displayName(), "Gloomcap");
    EXPECT_EQ(gloomcap.Health, 4);
    EXPECT_EQ(gloomcap.MaxHealth, 4);
    EXPECT_EQ(gloomcap.FireResistance, 50);

    game.stats().Willpower = 20;
    game.stats().Shield = 0;
    NodeRef card = game.give(0, "Frostbite");
    ASSERT_TRUE(card);
    EXPECT_EQ(text(card.get(), "CardName"), "Frostbite");
    EXPECT_EQ(text(card.get(), "Cost"), "2 Will");
    EXPECT_EQ(text(card.get(), "Effect"), "1-2 damage, 1 burn (SC 2-3, 2)");
    EXPECT_EQ(text(card.get(), "Charged/Text"), "2-3 damage, 2 burn");

    // The details say what the records say.
    ASSERT_TRUE(showDetails(*game.root(), game.enemyNode(0)));
    std::string body = game.node("Details/Body")->text()->text;
    for (const char* line : {"4/4 HP", "Claw (75%): 1-2 damage, or as much shield", "Sulk (25%): nothing", "fire 50"})
        EXPECT_NE(body.find(line), std::string::npos) << line << " in\n" << body;
    ASSERT_TRUE(showDetails(*game.root(), card.get()));
    EXPECT_EQ(game.node("Details/Title")->text()->text, "Frostbite");
    body = game.node("Details/Body")->text()->text;
    for (const char* line : {"Costs 2 will power", "Normal: 1-2 damage and 1 turn of fire",
                             "Supercharged (SC): 2-3 damage and 2 turns of fire"})
        EXPECT_NE(body.find(line), std::string::npos) << line << " in\n" << body;
    game.tap("Details");

    // The card waits for its target, pays its cost and plays its effects in the record's order.
    game.random().pushInt(2);  // damage
    game.random().pushInt(1);  // turns of fire
    game.tap(game.enemyNode(0));
    game.tap(card.get());
    EXPECT_EQ(game.feed,
              (std::vector<std::string>{"Frostbite damages Gloomcap for 2 HP, and sets them on fire for 1 turns!"}));
    EXPECT_EQ(game.stats().Willpower, 18);
    EXPECT_EQ(gloomcap.Health, 2);
    EXPECT_EQ(gloomcap.OnFire, 1);

    // Its move is drawn from its own table and says its own line.
    game.seconds(1.6);
    game.feed.clear();
    const int health = game.stats().Health;
    game.random().pushInt(2);  // the move: a claw
    game.random().pushInt(2);  // its damage
    game.fm().startSequence(playMove(&game.fm(), game.enemyNode(0)));
    game.frames(1);
    EXPECT_EQ(game.feed, (std::vector<std::string>{"The Gloomcap claws you for 2 damage!"}));
    EXPECT_EQ(game.stats().Health, health - 2);
}

TEST_F(NewKinds, ComeBackFromASavedRunAsThemselves)
{
    Fight game(nullptr, nullptr, assets());
    dealGloomcap(game);
    game.enemy(0).Health = 3;
    game.enemy(0).Poisoned = 2;
    game.give(2, "Frostbite");
    SaveScript::SaveGame(&game.tree());
    EXPECT_EQ(game.prefs().getString("Enemy0"), "Gloomcap");
    EXPECT_EQ(game.prefs().getString("Card2"), "Frostbite");

    Fight again(sameStore(game.prefs()), nullptr, assets());
    again.frames(1);
    ASSERT_EQ(Fight::living(again.row()).size(), 1u);
    EXPECT_EQ(again.enemy(0).displayName(), "Gloomcap");
    EXPECT_EQ(again.enemy(0).Health, 3);
    EXPECT_EQ(again.enemy(0).Poisoned, 2);
    EXPECT_EQ(again.enemy(0).FireResistance, 50);
    Node* card = Fight::living(again.hand()).at(2);
    EXPECT_EQ(text(card, "RealName"), "Frostbite");
    EXPECT_EQ(text(card, "Effect"), "1-2 damage, 1 burn (SC 2-3, 2)");
    EXPECT_EQ(card->get<UseActionCard>()->Willpower, 2);
}

// Both bots meet the new enemy on most floors and are dealt the new card often; every save they
// make is read back by the simulator's own check.
TEST_F(NewKinds, BothBotsPlayThemThroughWholeRuns)
{
    for (const char* bot : {"newcomer", "careful"}) {
        sim::SimOptions options;
        options.runs = 3;
        options.seed = 5;
        options.bot = bot;
        options.maxFloor = 3;
        options.traceRun = 0;
        options.assets = assets();
        testing::internal::CaptureStderr();
        const auto records = sim::Simulator(options).playAll();
        const std::string trace = testing::internal::GetCapturedStderr();
        ASSERT_EQ(records.size(), 3u) << bot << ": " << records.back().violation;
        int played = 0;
        for (const auto& r : records) {
            EXPECT_EQ(r.violation, "") << bot;
            if (auto it = r.cardsPlayed.find("Frostbite"); it != r.cardsPlayed.end()) played += it->second;
        }
        EXPECT_GT(played, 0) << bot << " never played the new card";
        EXPECT_NE(trace.find("The Gloomcap "), std::string::npos) << bot << " never met the new enemy";
    }
}

}  // namespace
}  // namespace mh::test
