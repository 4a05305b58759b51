/*
 * Music is checked through the headless game's audio, which keeps the current clip, the volume and
 * mute settings, and a log of each clip played with its volume. The tests move between scenes or
 * tap the settings' buttons, then compare the labels, the gain and the last log entry, which must
 * agree. Stored settings are carried into a second launch, and seeded runs show that the music has
 * no effect on the play.
 */
#include "game/FightFixture.h"
#include "game/RunBot.h"
#include "run/SeedCode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace mh::test {
namespace {

TEST(Music, TheLoopPlaysOnTheTitleAndCarriesOnIntoTheFight)
{
    Headless game;
    game.start("Title");
    game.frames(1);
    EXPECT_EQ(game.audio().music(), "Music");
    // Asserted because back() on an empty log would be undefined.
    ASSERT_FALSE(game.audio().musicPlayed.empty());
    EXPECT_EQ(game.audio().musicPlayed.back().clip, "Music");
    EXPECT_FLOAT_EQ(game.audio().musicPlayed.back().volume, 1);
    // The clip's name alone can't tell a loop that carries on from one that was restarted; a
    // restart would add an entry to this log.
    const std::size_t changes = game.audio().musicPlayed.size();
    game.start("Game");
    game.frames(1);
    EXPECT_EQ(game.audio().music(), "Music");
    EXPECT_EQ(game.audio().musicPlayed.size(), changes) << "the fight asks for the loop already playing";
}

// The music's buttons step its own volume and mute it; the sounds' settings are left alone, and
// the choices come back with the next launch.
TEST(Music, ItsVolumeAndMuteAreItsOwnAndAreStored)
{
    // Lives outside the block below, so the choices outlast the first game and can be handed to
    // the second.
    auto store = std::make_unique<MemoryPreferences>();
    {
        Fight game;
        game.begin({"HugeRat"});
        game.openSettings();
        EXPECT_EQ(game.label("Settings/Game/Sound/MusicVolume/Label"), "Music: 100%");
        EXPECT_EQ(game.label("Settings/Game/Sound/MusicMute/Label"), "Music: on");
        // The steps build on each other and must stay in this order: each row starts from the
        // volume and mute that the row before it left.
        struct Step {
            const char* tap;
            const char* volumeLabel;
            const char* muteLabel;
            float gain;  // what the music plays at after the tap
        } steps[] = {
            {"Settings/Game/Sound/MusicVolume", "Music: 75%", "Music: on", 0.75f},
            {"Settings/Game/Sound/MusicVolume", "Music: 50%", "Music: on", 0.5f},
            {"Settings/Game/Sound/MusicMute", "Music: 50%", "Music: muted", 0},
            {"Settings/Game/Sound/MusicVolume", "Music: 25%", "Music: muted", 0},
            {"Settings/Game/Sound/MusicMute", "Music: 25%", "Music: on", 0.25f},
            {"Settings/Game/Sound/MusicMute", "Music: 25%", "Music: muted", 0},
        };
        for (const Step& s : steps) {
            game.tap(s.tap);
            EXPECT_EQ(game.label("Settings/Game/Sound/MusicVolume/Label"), s.volumeLabel) << s.tap;
            EXPECT_EQ(game.label("Settings/Game/Sound/MusicMute/Label"), s.muteLabel) << s.tap;
            // While muted the gain is 0 whatever the volume: the step from 50% to 25% is silent,
            // and unmuting then gives 0.25.
            EXPECT_FLOAT_EQ(game.audio().musicGain(), s.gain) << s.volumeLabel << " " << s.muteLabel;
            EXPECT_EQ(game.audio().musicPlayed.back().clip, "Music");
            EXPECT_FLOAT_EQ(game.audio().musicPlayed.back().volume, s.gain);
        }
        EXPECT_FALSE(game.audio().muted()) << "the sounds stay on";
        EXPECT_FLOAT_EQ(game.audio().volume(), 1);
        EXPECT_EQ(game.label("Settings/Game/Sound/Volume/Label"), "Volume: 100%");
        // Copied while the first game still exists, with the music at 25% and muted by the last
        // step.
        store->replaceAll(game.prefs().values());
    }
    // The volume is stored as a whole percentage and the mute as 1, so 25 here becomes a gain of
    // 0.25 after the relaunch.
    EXPECT_EQ(store->getInt("MusicVolume"), 25);
    EXPECT_EQ(store->getInt("MusicMuted"), 1);

    // The store is moved into the game, so from here on it is reached only through next.
    Fight next(std::move(store));
    next.frames(1);
    EXPECT_TRUE(next.audio().musicMuted());
    EXPECT_FLOAT_EQ(next.audio().musicVolume(), 0.25f);
    EXPECT_EQ(next.audio().music(), "Music");
    EXPECT_FLOAT_EQ(next.audio().musicPlayed.back().volume, 0) << "a muted launch starts silent";
    next.openSettings();
    EXPECT_EQ(next.label("Settings/Game/Sound/MusicVolume/Label"), "Music: 25%");
    EXPECT_EQ(next.label("Settings/Game/Sound/MusicMute/Label"), "Music: muted");
    // Two taps from 25%: the first goes to silence, the second wraps round to 100%.
    next.tap("Settings/Game/Sound/MusicVolume");
    next.tap("Settings/Game/Sound/MusicVolume");
    EXPECT_EQ(next.label("Settings/Game/Sound/MusicVolume/Label"), "Music: 100%") << "from silent back to full";
}

TEST(Music, TheSameSeededPlayGivesTheSameFeedAndStoreWhateverTheMusic)
{
    struct Setting {
        const char* name;
        int volume;
        int muted;
    };
    auto play = [](const Setting& setting) {
        auto prefs = std::make_unique<MemoryPreferences>();
        // Set before the game is built, so the run has these settings from its first frame.
        prefs->setInt("MusicVolume", setting.volume);
        prefs->setInt("MusicMuted", setting.muted);
        Fight game(std::move(prefs));
        game.records().chooseNextSeed({*parseSeedCode("123-456-789"), ""});
        game.frames(1);
        Bot bot(game);
        // Ends at floor 3, or after 3000 steps if the bot gets stuck.
        for (int step = 0; step < 3000 && game.stats().FloorCount < 3; ++step) bot.step();
        PrefMap store = game.prefs().values();
        // Both settings differ between the runs on purpose, so they are taken out before the
        // stores are compared.
        store.erase("MusicVolume");
        store.erase("MusicMuted");
        return std::pair{game.feed, store};
    };
    const auto loud = play({"full", 100, 0});
    // A run that broke off early would make the comparisons below meaningless.
    EXPECT_GT(loud.first.size(), 20u);
    // One run changes only the volume and the other only the mute, so a difference points to its
    // cause.
    for (const Setting& setting : {Setting{"quiet", 25, 0}, Setting{"muted", 100, 1}}) {
        const auto other = play(setting);
        EXPECT_EQ(other.first, loud.first) << setting.name;
        EXPECT_TRUE(other.second == loud.second) << setting.name;
    }
}

}  // namespace
}  // namespace mh::test
