#include "app/Haptics.h"
#include "game/FightFixture.h"

#include <gtest/gtest.h>

namespace mh::test {
namespace {

TEST(Haptics, AHitBuzzesLightlyADeathLongerAndTheSettingSilencesBoth)
{
    struct Case {
        const char* what;
        bool off;
        int hit, death;
    } cases[] = {{"on, as it starts", false, 40, 250}, {"turned off in the settings", true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fight game;
        game.begin({"Slime"});
        if (c.off) {
            game.node("Settings")->setActive(true);
            game.frames(1);
            game.tap("Settings/Game/Sound/Vibration");
            EXPECT_EQ(game.node("Settings/Game/Sound/Vibration/Label")->text()->text, "Vibration: off");
            game.node("Settings")->setActive(false);
        }
        Haptics haptics;
        EXPECT_EQ(haptics.watch(game.tree()), 0) << "the first frame only learns what stands";
        game.frames(1);
        EXPECT_EQ(haptics.watch(game.tree()), 0) << "nothing happened";
        game.stats().Health -= 2;
        game.frames(1);
        EXPECT_EQ(haptics.watch(game.tree()), c.hit);
        game.frames(1);
        EXPECT_EQ(haptics.watch(game.tree()), 0) << "once for one hit";
        game.fm().DeathPanel->setActive(true);
        game.frames(1);
        EXPECT_EQ(haptics.watch(game.tree()), c.death);
    }
}

TEST(Haptics, TheScreenStaysOnWhileAFightWaitsForThePlayer)
{
    Fight game;
    game.begin({"Slime"});
    EXPECT_EQ(game.fm().CurrentTurn, "Player");
    EXPECT_TRUE(Haptics::fightWaits(game.tree()));
    game.fm().CurrentTurn = "Enemy1";
    EXPECT_FALSE(Haptics::fightWaits(game.tree())) << "the enemies' turn plays on by itself";

    Headless title;
    title.start("Title");
    title.frames(1);
    EXPECT_FALSE(Haptics::fightWaits(title.tree())) << "let go on the title";
}

}  // namespace
}  // namespace mh::test
