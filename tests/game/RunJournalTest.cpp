#include "run/RunJournal.h"
#include "game/FightFixture.h"
#include "game/RunBot.h"
#include "run/DeathScreen.h"
#include "run/SeedCode.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mh::test {
namespace {

const char* const kWillBar = "Player/HUD/Willpower/Card";

RunJournal& journal(Fight& game) { return *game.node("Journal")->get<RunJournal>(); }

// Slash on the Slime, which dies of it, then a wait with the poison that kills the player.
void killASlimeThenDieOfPoison(Fight& game)
{
    game.begin({"Slime", "Troll"});
    Node* slash = game.give(0, "Slash");
    game.tap(slash);
    game.random().pushInt(3);
    game.tap(game.enemyNode(0));
    game.seconds(1.6);
    game.stats().Health = 1;
    game.stats().Poisoned = 3;
    game.fm().CurrentTurn = "Player";
    game.random().pushInt(3);  // will regained
    game.tap(kWillBar);
    for (int i = 0; i < 600 && game.records().data().runs.empty(); ++i) game.frames(1);
}

TEST(RunJournal, ADeathAddsOneRecordWithTheRunsFigures)
{
    Fight game;
    game.frames(1);
    const std::uint64_t seed = journal(game).Current.seed;
    killASlimeThenDieOfPoison(game);

    ASSERT_EQ(game.records().data().runs.size(), 1u);
    const RecordedRun& run = game.records().data().runs.front();
    EXPECT_EQ(run.ending, "death");
    EXPECT_EQ(run.killedBy, "poison");
    EXPECT_EQ(run.floor, 0);
    EXPECT_EQ(run.level, 1);
    EXPECT_EQ(run.coins, game.node("Shop")->get<ShopManager>()->Coins) << "the reset gives the coins it had back";
    EXPECT_EQ(run.cardsPlayed, (std::map<std::string, int>{{"Slash", 1}}));
    EXPECT_EQ(run.enemiesKilled, (std::map<std::string, int>{{"Slime", 1}}));
    EXPECT_EQ(run.turns, 2) << "the Slash and the wait";
    EXPECT_GT(run.playSeconds, 3.0);
    EXPECT_EQ(run.seed, seed);
    EXPECT_EQ(run.daily, "");
    EXPECT_FALSE(run.easyMode);
    EXPECT_FLOAT_EQ(run.gameSpeed, 1.0f);
    EXPECT_EQ(run.endedAt.size(), 19u) << run.endedAt;

    // The death screen names the dead run's seed; the next run has a seed of its own.
    auto* screen = game.node("DeathScreen")->get<DeathScreen>();
    EXPECT_EQ(screen->Seed, seedCode(seed));
    EXPECT_EQ(game.node("DeathScreen/Seed")->text()->text, "Seed: " + seedCode(seed));
    ASSERT_TRUE(game.records().data().inPlay);
    EXPECT_NE(game.records().data().inPlay->seed, seed);
    EXPECT_EQ(game.records().data().inPlay->turns, 0);
}

TEST(RunJournal, AnAbandonedRunAddsOneRecordThatSaysSo)
{
    Fight game;
    game.begin({"HugeRat"});
    game.stats().FloorCount = 7;
    game.tap("Player/OpenSettings");
    game.tap("Settings/Run/Abandon");
    EXPECT_TRUE(game.records().data().runs.empty()) << "one tap only asks";
    game.tap("Settings/Run/Abandon");
    game.frames(1);
    ASSERT_EQ(game.records().data().runs.size(), 1u);
    const RecordedRun& run = game.records().data().runs.front();
    EXPECT_EQ(run.ending, "abandon");
    EXPECT_EQ(run.killedBy, "");
    EXPECT_EQ(run.floor, 7);
    EXPECT_EQ(game.node("DeathScreen/Seed")->text()->text, "Seed: " + seedCode(run.seed));
}

// A launch that restores the saved run goes on with the counts the last launch kept.
TEST(RunJournal, ARestoredRunGoesOnCounting)
{
    auto prefs = std::make_unique<MemoryPreferences>();
    auto records = std::make_unique<MemoryRecords>();
    {
        Fight first;
        first.begin({"Slime", "Troll"});
        Node* slash = first.give(0, "Slash");
        first.tap(slash);
        first.random().pushInt(3);
        first.tap(first.enemyNode(0));
        first.seconds(12);  // the Troll's turn saves the run
        ASSERT_TRUE(first.prefs().hasKey("BETA_SaveData"));
        prefs->replaceAll(first.prefs().values());
        records->replaceAll(first.records().data());
    }
    const RecordedRun kept = *records->data().inPlay;
    EXPECT_EQ(kept.enemiesKilled, (std::map<std::string, int>{{"Slime", 1}}));

    Fight next(std::move(prefs), std::move(records));
    next.frames(2);
    EXPECT_EQ(journal(next).Current.seed, kept.seed);
    EXPECT_EQ(journal(next).Current.cardsPlayed, kept.cardsPlayed);
    EXPECT_EQ(journal(next).Current.enemiesKilled, kept.enemiesKilled);
    EXPECT_GE(journal(next).Current.playSeconds, kept.playSeconds);
}

// The same seed code and the same presses give the same game, line for line; another code another.
TEST(RunJournal, TheSameSeedCodePlayedTheSameWayGivesTheSameFeed)
{
    auto play = [](std::uint64_t seed) {
        Fight game;
        game.records().chooseNextSeed({seed, ""});
        game.frames(1);
        EXPECT_EQ(journal(game).Current.seed, seed);
        Bot bot(game);
        for (int step = 0; step < 3000 && game.stats().FloorCount < 4; ++step) bot.step();
        return game.feed;
    };
    const auto first = play(*parseSeedCode("123-456-789"));
    EXPECT_GT(first.size(), 20u);
    EXPECT_EQ(play(*parseSeedCode("123-456-789")), first);
    EXPECT_NE(play(*parseSeedCode("123-456-788")), first);
}

// However many draws the looks take (a long stay in the shop draws the shopkeeper's gestures every
// frame), a seeded run's own draws stay where they were.
TEST(RunJournal, DrawsForTheLooksNeverMoveASeededRunsDraws)
{
    auto play = [](int extraLookDraws) {
        Fight game;
        SeededRandom looks(99);
        game.session->services().presentation = &looks;
        game.records().chooseNextSeed({*parseSeedCode("123-456-789"), ""});
        game.frames(1);
        Bot bot(game);
        for (int step = 0; step < 3000 && game.stats().FloorCount < 4; ++step) {
            if (step == 40)
                for (int i = 0; i < extraLookDraws; ++i) presentationRandom(game.session->services()).range(1, 6);
            bot.step();
        }
        game.session->services().presentation = nullptr;
        return game.feed;
    };
    const auto first = play(0);
    EXPECT_GT(first.size(), 20u);
    EXPECT_EQ(play(500), first);
}

}  // namespace
}  // namespace mh::test
