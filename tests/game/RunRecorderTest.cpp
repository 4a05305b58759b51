#include "game/FightFixture.h"

#include "sim/GameView.h"
#include "sim/RunRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace mh::test {
namespace {

// A death on floor 1 deals floor 1 again within the same frame, so the floor count never goes
// back; the recorder still sees the death, and by what, from the game's own record of the blow.
TEST(RunRecorder, SeesADeathOnFloorOneThatDealsFloorOneAgain)
{
    struct Case {
        int poisoned;
        int slimeMove;  // 0: the Slime's turn never comes
        const char* killer;
    };
    for (const Case& c : {Case{3, 0, "Poison"}, Case{0, 1, "Slime"}}) {
        Fight game;
        game.begin({"Slime"});
        game.stats().FloorCount = 1;
        sim::GameView view(game.tree());
        sim::RunRecorder recorder(1);
        ASSERT_FALSE(recorder.afterFrame(view));
        ASSERT_EQ(recorder.floor(), 1);

        game.stats().Health = 1;
        game.stats().Shield = 0;
        game.stats().Poisoned = c.poisoned;
        game.random().pushInt(3);  // will regained
        if (c.slimeMove) game.random().pushInt(c.slimeMove);
        game.session->services().feedLog = [&recorder](const std::string& line) { recorder.feedLine(line); };
        game.tap("Player/HUD/Willpower/Card");
        bool died = false;
        for (int i = 0; i < 300 && !died; ++i) {
            game.frames(1);
            died = recorder.afterFrame(view);
        }
        ASSERT_TRUE(died) << c.killer;
        EXPECT_EQ(game.stats().FloorCount, 1) << "the new run's first floor";
        EXPECT_EQ(recorder.finish(view, 0).killer, c.killer);
    }
}

// The moves are the game's own count of them, by the card's kind: two cards whose feed lines begin
// alike ("Healed ...") are told apart, a wait is a turn that played no card, and a bolt that kills
// and finds bolts is still one shot.
TEST(RunRecorder, CountsTheMovesTheGameCountedNotTheFeedsWords)
{
    TempDir dir;
    const auto assets = dir / "assets";
    std::filesystem::copy(MURKHOLLOW_ASSETS, assets, std::filesystem::copy_options::recursive);
    dir.write("assets/kinds/cards/Bandage.json",
              R"({"id": "Bandage", "name": "Bandage", "look": "Cards/Actions/Heal", "type": "Defence", "cost": 1,
                  "chance": 0, "target": "self", "effects": [{"effect": "heal", "roll": [1, 1], "supercharged": [2, 2]}]})");
    Fight game(nullptr, nullptr, assets);
    game.begin({"HugeRat", "HugeRat"});
    sim::GameView view(game.tree());
    sim::RunRecorder recorder(1);
    game.session->services().feedLog = [&](const std::string& line) {
        game.feed.push_back(line);
        recorder.feedLine(line);
    };
    ASSERT_FALSE(recorder.afterFrame(view));
    game.stats().Health = 5;
    game.stats().Willpower = 20;
    auto untilPlayersTurn = [&] {
        for (int i = 0; i < 600 && !(game.fm().CurrentTurn == "Player" && game.feed.size() > 0); ++i) {
            game.frames(1);
            recorder.afterFrame(view);
        }
        game.feed.clear();
    };
    for (const char* card : {"Heal", "Bandage", "Bandage"}) {
        game.random().pushInt(1);
        game.tap(game.give(0, card));
        ASSERT_EQ(game.fm().CurrentTurn, "PlayerWorking") << card;
        untilPlayersTurn();
    }
    game.random().pushInt(3);  // will regained
    game.tap("Player/HUD/Willpower/Card");
    untilPlayersTurn();

    // A bolt that kills the rat, which leaves bolts behind.
    game.enemy(0).Health = 1;
    game.enemy(0).BaseXP = 0;
    game.attack().Bolts = 5;
    game.tap("Player/HUD/Crossbow");
    game.random().pushInt(100);  // the death sound's pitch
    game.random().pushInt(2);    // a find
    game.random().pushInt(11);   // bolts
    game.random().pushInt(3);
    game.tap(game.enemyNode(0));
    game.frames(2);
    recorder.afterFrame(view);
    ASSERT_EQ(game.attack().Bolts, 7) << "one shot, three found";

    const std::map<std::string, int> expected{{"Bandage", 2}, {"Crossbow", 1}, {"Heal", 1}, {"Wait", 1}};
    EXPECT_EQ(recorder.finish(view, 0).cardsPlayed, expected);
}

}  // namespace
}  // namespace mh::test
