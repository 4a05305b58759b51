#include "game/FightFixture.h"

#include "ambient/Bounce.h"
#include "ambient/TorchAnimate.h"
#include "app/KeyMap.h"
#include "state/MotionLevel.h"
#include "support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace mh::test {
namespace {

// What the fight's decorations show: which flame each torch group shows, and the tilt of every
// rocking node, in whole hundredths of a degree.
std::string decorations(Node& node)
{
    std::string out;
    if (node.get<TorchAnimate>())
        for (std::size_t i = 0; i < node.childCount(); ++i)
            out += node.child(i)->image() && node.child(i)->image()->color.a == 1.0f ? '1' : '0';
    if (node.get<Bounce>()) out += " " + std::to_string(static_cast<int>(node.rect.eulerAngles().z * 100)) + " ";
    for (std::size_t i = 0; i < node.childCount(); ++i) out += decorations(*node.child(i));
    return out;
}

// Under the settings and the inventory the torches and the lantern hold still, so nothing is due
// for the page or the window to wake for; closed, they move again.
TEST(AmbientRest, TheDecorationsHoldStillUnderTheSettingsAndTheInventory)
{
    Fight game;
    game.begin({"Slime"});
    const std::string moving = decorations(*game.tree().root());
    game.frames(30);
    ASSERT_NE(decorations(*game.tree().root()), moving) << "the torches and the lantern move in a fight";

    for (const char* openKey : {"Escape", "I"}) {
        ASSERT_NE(applyKey(game.tree(), openKey).kind, KeyAction::Kind::None) << openKey;
        game.frames(20);  // past the flame step under way as the panel opened
        const std::string held = decorations(*game.tree().root());
        EXPECT_GT(game.tree().secondsUntilDue(), 1.0) << "under the panel opened by " << openKey;
        game.frames(120);
        EXPECT_EQ(decorations(*game.tree().root()), held) << "under the panel opened by " << openKey;

        ASSERT_NE(applyKey(game.tree(), "Escape").kind, KeyAction::Kind::None) << "closing " << openKey;
        game.frames(30);
        EXPECT_NE(decorations(*game.tree().root()), held) << "after closing the panel opened by " << openKey;
    }
}

// The player's motion setting: at full everything moves, at reduced the rocking stops and the
// flames still flicker, with motion off nothing moves and nothing is due on the resting title.
TEST(AmbientRest, TheDecorationsFollowTheMotionSetting)
{
    struct Case {
        MotionLevel level;
        bool flickers;
        bool rocks;
    };
    const Case cases[] = {{MotionLevel::Full, true, true}, {MotionLevel::Reduced, true, false}, {MotionLevel::Off, false, false}};
    for (const Case& c : cases) {
        auto prefs = std::make_unique<MemoryPreferences>();
        prefs->setInt(kMotionLevelKey, static_cast<int>(c.level));
        Headless title(std::move(prefs));
        title.session->services().titleAdvertShown = true;  // as after the advert was closed
        title.start("Title");
        title.seconds(2);
        Node& torch = *title.node("LeftTorch");
        Node& banner = *title.node("Banner");
        const std::string flame = decorations(torch), tilt = decorations(banner);
        title.seconds(1);
        const auto level = static_cast<int>(c.level);
        EXPECT_EQ(decorations(torch) != flame, c.flickers) << "motion level " << level;
        EXPECT_EQ(decorations(banner) != tilt, c.rocks) << "motion level " << level;
        if (c.level == MotionLevel::Off) {
            EXPECT_GT(title.tree().secondsUntilShown(), 60) << "nothing is due";
        }
    }
}

}  // namespace
}  // namespace mh::test
