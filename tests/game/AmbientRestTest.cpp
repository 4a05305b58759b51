#include "game/FightFixture.h"

#include "ambient/Bounce.h"
#include "ambient/TorchAnimate.h"
#include "app/KeyMap.h"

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

}  // namespace
}  // namespace mh::test
