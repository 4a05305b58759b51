/*
 * Checks when the device should buzz and when a waiting fight should keep the screen on.
 * Haptics::watch compares the game with what it saw at its last call and returns the buzz now due,
 * or 0, so the tests call it after each frame. Haptics::fightWaits needs no such memory and judges
 * the scene as it stands.
 */
#include "app/Haptics.h"
#include "draw/DrawList.h"
#include "draw/TextFit.h"
#include "game/FightFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mh::test {
namespace {

// Measures text by its length alone, so a draw list can be built without a font: 10 characters at
// size 20 are 10 * 20 * 0.55 = 110 wide.
class EvenMeasure final : public TextMeasure {
public:
    float width(std::string_view text, float size, bool) const override
    {
        return static_cast<float>(text.size()) * size * 0.55f;
    }
    float lineHeight(float size) const override { return size * 1.2f; }
};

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
        game.session->services().canVibrate = true;
        game.begin({"Slime"});
        if (c.off) {
            // The page is opened and given a frame before its button is tapped, then closed so
            // that both cases go on with the settings shut.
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
        // Death is noticed by this panel opening; Health is not touched here.
        game.fm().DeathPanel->setActive(true);
        game.frames(1);
        EXPECT_EQ(haptics.watch(game.tree()), c.death);
    }
}

// A desktop has nothing to buzz: its settings lose the button; a page that can vibrate offers it.
TEST(Haptics, TheVibrationButtonIsOfferedOnlyWhereTheDeviceCanVibrate)
{
    for (bool canVibrate : {false, true}) {
        SCOPED_TRACE(canVibrate ? "a phone that vibrates" : "a desktop");
        Fight game;
        game.session->services().canVibrate = canVibrate;
        game.begin({"Slime"});
        game.node("Settings")->setActive(true);
        game.frames(1);
        // The node is found on a desktop too, because it is switched off rather than removed.
        // Hence the checks ask whether it is active and whether its text is drawn.
        Node* vibration = game.node("Settings/Game/Sound/Vibration");
        EXPECT_EQ(vibration->activeInHierarchy(), canVibrate);
        EXPECT_TRUE(game.node("Settings/Game/Sound/Volume")->activeInHierarchy()) << "the rest of the row stays";
        EvenMeasure measure;
        TextFitCache texts(measure);
        std::vector<DrawItem> items;
        buildDrawList(*game.root(), texts, nullptr, items);
        const bool drawn = std::any_of(items.begin(), items.end(), [](const DrawItem& item) {
            return item.kind == DrawItem::Kind::TextLine && item.name.starts_with("Vibration");
        });
        EXPECT_EQ(drawn, canVibrate);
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
