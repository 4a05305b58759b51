#include "game/FightFixture.h"

#include "app/KeyMap.h"
#include "run/DeathScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace mh::test {
namespace {

const char* const kWillBar = "Player/HUD/Willpower/Card";

struct DeathCase {
    const char* name;
    std::function<void(Fight&)> blow;  // sets the player up and queues the draws of the killing turn
    const char* killedBy;
    const char* lastLine;
};

// One health left and no shield; the player waits and the turn that follows kills.
void onTheBrink(Fight& game)
{
    game.stats().Health = 1;
    game.stats().Shield = 0;
    game.random().pushInt(3);  // will regained by the wait
}

const DeathCase kDeaths[] = {
    {"ByAnEnemy",
     [](Fight& game) {
         onTheBrink(game);
         game.random().pushInt(1);  // the Slime attacks for 1
     },
     "Slime", "The Slime attacks for 1 damage!"},
    {"ByPoison",
     [](Fight& game) {
         onTheBrink(game);
         game.stats().Poisoned = 2;
     },
     "poison", "You withered away!"},
    {"ByFire",
     [](Fight& game) {
         onTheBrink(game);
         game.stats().OnFire = 2;
         game.random().pushInt(0);  // the fire catches
     },
     "fire", "You burnt to a crisp!"},
};

class DeathScreenShows : public testing::TestWithParam<DeathCase> {};

// Plays the killing turn and the new run's deal beneath; with `screen` false the death screen is
// taken out of the game first, as the game was before it.
void playDeath(Fight& game, const DeathCase& c, bool screen)
{
    game.begin({"Slime"});
    if (!screen) game.fm().DeathPanel = {};
    c.blow(game);
    game.tap(kWillBar);
    for (int i = 0; i < 1000 && game.stats().Health < 10; ++i) game.frames(1);  // until the reset
}

TEST_P(DeathScreenShows, WhatKilledThePlayerAndLeavesTheStoreAsWithoutIt)
{
    const DeathCase& c = GetParam();
    Fight game;
    playDeath(game, c, true);
    Node* panel = game.node("DeathScreen");
    auto& screen = *panel->get<DeathScreen>();
    ASSERT_TRUE(panel->activeSelf()) << "shown on the frame of the reset";
    EXPECT_EQ(game.feed.back(), c.lastLine);
    EXPECT_EQ(screen.KilledBy, c.killedBy);
    EXPECT_EQ(screen.Deaths, 1);
    EXPECT_EQ(game.node("DeathScreen/Cause")->text()->text, std::string("Killed by: ") + c.killedBy);
    EXPECT_EQ(game.node("DeathScreen/Floor")->text()->text, "Floor reached: 0");
    EXPECT_EQ(game.node("DeathScreen/Level")->text()->text, "Level: 1");
    EXPECT_EQ(game.node("DeathScreen/Highscore")->text()->text, "Highscore: 0");

    Fight without;
    playDeath(without, c, false);
    EXPECT_EQ(game.prefs().values(), without.prefs().values()) << "at the reset";
    game.seconds(3);
    without.seconds(3);
    EXPECT_EQ(game.prefs().values(), without.prefs().values()) << "once the new floor is dealt";
    EXPECT_TRUE(panel->activeSelf()) << "it waits for the player";
}

INSTANTIATE_TEST_SUITE_P(Blows, DeathScreenShows, testing::ValuesIn(kDeaths),
                         [](const auto& i) { return i.param.name; });

TEST(DeathScreen, TellsANewHighscoreFromAnOldOne)
{
    struct Case {
        int storedBefore;  // the best floor when the scene started
        int floor;         // the floor the run dies on
        const char* line;
    };
    for (const Case& c : {Case{9, 4, "Highscore: 9"}, Case{3, 6, "New highscore!"}, Case{6, 6, "Highscore: 6"}}) {
        auto store = std::make_unique<MemoryPreferences>();
        store->setInt("BETA_Highscore", c.storedBefore);
        Fight game(std::move(store));
        game.begin({"HugeRat"});
        game.stats().FloorCount = c.floor;
        game.stats().Level = 3;
        if (c.floor > c.storedBefore) game.prefs().setInt("BETA_Highscore", c.floor);  // as the deal keeps it
        game.stats().Health = 0;
        game.frames(1);
        auto& screen = *game.node("DeathScreen")->get<DeathScreen>();
        EXPECT_EQ(game.node("DeathScreen/Highscore")->text()->text, c.line) << c.storedBefore << " " << c.floor;
        EXPECT_EQ(screen.NewHighscore, c.floor > c.storedBefore);
        EXPECT_EQ(game.node("DeathScreen/Level")->text()->text, "Level: 3");
        EXPECT_EQ(screen.KilledBy, "") << "no blow was dealt";
        EXPECT_EQ(game.node("DeathScreen/Cause")->text()->text, "Killed by: unknown");
    }
}

// A new install's first run starts on floor 0; the reset after a death starts the count at 0, so
// every later run's first floor is floor 1. The death screen tells the floor the dead run reached,
// and the HUD beneath it and the saved run the title asks about name the new run's floor alike.
TEST(DeathScreen, TellsTheDeadRunsFloorAndTheNextRunStartsOnFloorOne)
{
    Fight game;
    game.begin({"HugeRat"});
    auto& screen = *game.node("DeathScreen")->get<DeathScreen>();
    struct Run {
        const char* what;
        const char* reached;
    };
    for (const Run& run : {Run{"a new install's first run", "Floor reached: 0"}, Run{"the run after a death", "Floor reached: 1"},
                           Run{"the run after two", "Floor reached: 1"}}) {
        SCOPED_TRACE(run.what);
        const int deaths = screen.Deaths;
        game.stats().Health = 0;  // killed on the run's first floor
        game.seconds(3);          // the next run is dealt and saved beneath the screen
        ASSERT_EQ(screen.Deaths, deaths + 1);
        EXPECT_EQ(game.node("DeathScreen/Floor")->text()->text, run.reached);
        EXPECT_EQ(game.node("Player/FloorCount")->text()->text, "Floors Cleared : 1");
        EXPECT_EQ(game.prefs().getInt("LastFloorOn"), 1) << "the floor the title's question names";
    }
}

// A tap anywhere or Enter goes on; until then the game beneath takes no key.
TEST(DeathScreen, ATapOrEnterGoesOn)
{
    for (bool byKey : {false, true}) {
        Fight game;
        game.begin({"HugeRat"});
        game.stats().Health = 0;
        game.seconds(2.5);
        Node* panel = game.node("DeathScreen");
        ASSERT_TRUE(panel->activeSelf());
        ASSERT_NE(game.root()->child("Advertisement"), nullptr) << "the death advert is up over it";
        EXPECT_EQ(resolveKey(*game.root(), "Space").kind, KeyAction::Kind::None) << "the will bar is covered";
        for (const char* overlay : {"Advertisement/Close", "DeathScreen"}) {
            if (byKey) {
                EXPECT_EQ(applyKey(game.tree(), "Return").target, game.node(overlay));
                game.frames(1);
            } else {
                game.tap(overlay);
            }
        }
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(resolveKey(*game.root(), "Space").kind, KeyAction::Kind::Press);
    }
}

}  // namespace
}  // namespace mh::test
