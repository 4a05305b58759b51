#include "game/FightFixture.h"

#include "app/KeyMap.h"
#include "run/DeathScreen.h"
#include "run/RunJournal.h"
#include "scene/Templates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace mh::test {
namespace {

// Frames from the start of the enemies' turn until the player's, with four rats in the row.
int fourEnemyTurnFrames(int taps)
{
    Fight game;
    game.session->services().speedFromSetting = true;
    game.begin({"HugeRat", "HugeRat", "HugeRat"});
    game.session->templates().instantiate("Cards/Enemies/HugeRat", game.row());
    game.openSettings();
    for (int i = 0; i < taps; ++i) game.tap("Settings/Game/Speed");
    game.tap("Settings/Options/Close");
    game.tap("Player/HUD/Willpower/Card");
    for (int i = 0; i < 2000 && game.fm().CurrentTurn != "Enemy1"; ++i) game.frames(1);
    int frames = 0;
    for (; frames < 2000 && game.fm().CurrentTurn != "Player"; ++frames) game.frames(1);
    EXPECT_EQ(Fight::living(game.row()).size(), 4u);
    return frames;
}

TEST(GameSpeed, ThreeTimesTakesAThirdOfTheFramesForAFourEnemyTurn)
{
    const int normal = fourEnemyTurnFrames(0);
    const int fast = fourEnemyTurnFrames(2);
    // 1.5 seconds at 60 frames a second are 90 frames, so four waits come to 360.
    EXPECT_GT(normal, 4 * 90) << "four waits of 1.5 seconds";
    // Each enemy's hand-over costs a frame or two at any speed.
    EXPECT_NEAR(fast, normal / 3.0, 8) << normal << " frames at 1x, " << fast << " at 3x";
}

TEST(GameSpeed, ScriptsAndTestsKeepTheirSpeedUnlessTheyFollowTheSetting)
{
    Fight game;
    game.begin({"HugeRat"});
    game.openSettings();
    game.tap("Settings/Game/Speed");
    EXPECT_EQ(game.label("Settings/Game/Speed/Label"), "Game speed: 2x");
    EXPECT_EQ(game.prefs().getInt("GameSpeed"), 2);
    EXPECT_EQ(game.tree().timeScale(), 1.0) << "stored, but this run was not started to follow it";
}

// Every choice goes into the store and comes back with the next launch.
TEST(SettingsStore, SpeedVolumeAndMuteAreStoredAndRestored)
{
    auto store = std::make_unique<MemoryPreferences>();
    {
        Fight game;
        game.begin({"HugeRat"});
        game.openSettings();
        EXPECT_EQ(game.label("Settings/Game/Speed/Label"), "Game speed: 1x");
        EXPECT_EQ(game.label("Settings/Game/Sound/Volume/Label"), "Volume: 100%");
        EXPECT_EQ(game.label("Settings/Game/Sound/Mute/Label"), "Sound: on");
        for (int i = 0; i < 3; ++i) game.tap("Settings/Game/Speed");  // round to 1x again
        game.tap("Settings/Game/Speed");
        game.tap("Settings/Game/Sound/Volume");
        game.tap("Settings/Game/Sound/Volume");
        applyKey(game.tree(), "M");  // the key mutes too, and the button shows it
        game.frames(1);
        EXPECT_EQ(game.label("Settings/Game/Sound/Mute/Label"), "Sound: muted");
        EXPECT_EQ(game.label("Settings/Game/Sound/Volume/Label"), "Volume: 50%");
        store->replaceAll(game.prefs().values());
    }
    EXPECT_EQ(store->getInt("GameSpeed"), 2);
    EXPECT_EQ(store->getInt("SoundVolume"), 50);
    EXPECT_EQ(store->getInt("SoundMuted"), 1);

    Fight next(std::move(store));
    next.frames(1);
    EXPECT_TRUE(next.audio().muted());
    EXPECT_FLOAT_EQ(next.audio().volume(), 0.5f);
    next.openSettings();
    EXPECT_EQ(next.label("Settings/Game/Speed/Label"), "Game speed: 2x");
    EXPECT_EQ(next.label("Settings/Game/Sound/Volume/Label"), "Volume: 50%");
    EXPECT_EQ(next.label("Settings/Game/Sound/Mute/Label"), "Sound: muted");
    next.tap("Settings/Game/Sound/Mute");
    EXPECT_FALSE(next.audio().muted());
    EXPECT_EQ(next.prefs().getInt("SoundMuted"), 0);
    for (int i = 0; i < 2; ++i) next.tap("Settings/Game/Sound/Volume");
    EXPECT_EQ(next.label("Settings/Game/Sound/Volume/Label"), "Volume: 0%");
    next.tap("Settings/Game/Sound/Volume");
    EXPECT_EQ(next.label("Settings/Game/Sound/Volume/Label"), "Volume: 100%") << "from silent back to full";
}

// Abandoning asks once more, then ends the run as a death: the death screen says so and the
// highscore stays.
TEST(RunControls, AbandoningAsksAgainThenEndsTheRunAsADeath)
{
    Fight game;
    game.begin({"HugeRat"});
    game.stats().FloorCount = 7;
    game.prefs().setInt("BETA_Highscore", 7);
    game.openSettings();
    game.tap("Settings/Run/Abandon");
    EXPECT_EQ(game.label("Settings/Run/Abandon/Label"), "Tap again to abandon the run");
    EXPECT_EQ(game.stats().FloorCount, 7) << "one tap only asks";
    game.tap("Settings/Run/Abandon");
    game.frames(1);
    EXPECT_FALSE(game.node("Settings")->activeSelf());
    ASSERT_TRUE(game.node("DeathScreen")->activeSelf());
    EXPECT_EQ(game.label("DeathScreen/Cause"), "You abandoned the run");
    EXPECT_EQ(game.label("DeathScreen/Floor"), "Floor reached: 7");
    EXPECT_EQ(game.stats().FloorCount, 1) << "the new run deals its first floor";
    EXPECT_EQ(game.prefs().getInt("BETA_Highscore"), 7);

    // A second tap that comes too late only asks again.
    Fight slow;
    slow.begin({"HugeRat"});
    slow.openSettings();
    slow.tap("Settings/Run/Abandon");
    slow.seconds(3.1);
    slow.tap("Settings/Run/Abandon");
    slow.frames(1);
    EXPECT_FALSE(slow.node("DeathScreen")->activeSelf());
    EXPECT_EQ(slow.label("Settings/Run/Abandon/Label"), "Tap again to abandon the run");
}

// After a death the new run is dealt and saved; abandoning it before any move leaves no record,
// as Seed and Daily give such a run up, while one wait makes it a run that counts.
TEST(RunControls, AbandoningARunNeverPlayedLeavesNoRecord)
{
    for (bool waited : {false, true}) {
        SCOPED_TRACE(waited ? "after one wait" : "never played");
        Fight game;
        game.begin({"HugeRat"});
        game.stats().Health = 0;
        game.seconds(3);
        game.tap("DeathScreen");
        const std::size_t runsBefore = game.records().finishedRuns();
        const std::uint64_t seedBefore = game.node("Journal")->get<RunJournal>()->Current.seed;
        if (waited) {
            game.tap("Player/HUD/Willpower/Card");
            game.seconds(3);
        }
        game.openSettings();
        game.tap("Settings/Run/Abandon");
        game.tap("Settings/Run/Abandon");
        game.frames(1);
        EXPECT_EQ(game.label("DeathScreen/Cause"), "You abandoned the run");
        EXPECT_EQ(game.records().finishedRuns(), runsBefore + (waited ? 1 : 0));
        if (waited) {
            EXPECT_EQ(game.records().newest(0, 1).at(0).ending, "abandon");
        }
        EXPECT_NE(game.node("Journal")->get<RunJournal>()->Current.seed, seedBefore) << "a new run is dealt";
    }
}

TEST(RunControls, QuitToTheTitleOrTheTutorial)
{
    for (const auto& [button, scene] :
         {std::pair{"Settings/Run/QuitToTitle", "Title"}, std::pair{"Settings/Run/Tutorial", "Tutorial"}}) {
        Fight game;
        game.begin({"HugeRat"});
        game.openSettings();
        game.tap(button);
        game.frames(1);
        EXPECT_EQ(game.tree().sceneName(), scene);
    }
}

}  // namespace
}  // namespace mh::test
