/*
 * Drives PointerInput with presses, moves and releases at fixed points and checks what reaches a
 * button in a headless game. The fixture adds a probe button to the game's root and counts clicks,
 * enters and exits through listeners; each test makes its own PointerInput over that tree. The
 * counts are read after a further frame, button states and due times at once.
 */
#include "app/PointerInput.h"
#include "scene/Behaviour.h"
#include "support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mh {
namespace {

// A real tree with one button and one hover target laid over the title scene.
struct PointerFixture : ::testing::Test {
    test::Headless game;
    Node* button = nullptr;
    int clicks = 0, enters = 0, exits = 0;

    void SetUp() override
    {
        game.start("Title");
        game.frames(1);
        auto node = std::make_unique<Node>("Probe");
        // With both anchors at (0, 0) the offsets give the rectangle itself, from (100, 100) to
        // (300, 200): (150, 150) and (250, 180) hit it, (500, 500) misses.
        node->rect.anchorMin = node->rect.anchorMax = {0, 0};
        node->rect.offsetMin = {100, 100};
        node->rect.offsetMax = {300, 200};
        node->addImage();
        node->addButton();
        node->addPointerEvents();
        button = game.root()->addChild(std::move(node));
        button->button()->onClick.addListener(button, [this] { ++clicks; });
        button->pointerEvents()->onEnter.addListener(button, [this] { ++enters; });
        button->pointerEvents()->onExit.addListener(button, [this] { ++exits; });
    }
};

TEST_F(PointerFixture, AClickNeedsThePressAndTheReleaseOnTheSameButton)
{
    PointerInput pointer(game.tree());
    struct Step {
        const char* what;
        Vec2 down, up;
        int clicks;
    } steps[] = {
        {"press and release on it", {150, 150}, {250, 180}, 1},
        {"slide off before letting go", {150, 150}, {500, 500}, 0},
        {"press elsewhere, let go on it", {500, 500}, {150, 150}, 0},
    };
    for (const auto& s : steps) {
        clicks = 0;
        pointer.press(s.down);
        pointer.release(s.up);
        // Ends the hover, so the next step does not begin with the pointer still over the button.
        pointer.leave();
        game.frames(1);
        EXPECT_EQ(clicks, s.clicks) << s.what;
    }
}

TEST_F(PointerFixture, AHeldPressIsDueWhenItBecomesALongPress)
{
    PointerInput pointer(game.tree());
    EXPECT_TRUE(std::isinf(pointer.secondsUntilDue())) << "nothing pressed";
    pointer.press({150, 150});
    EXPECT_DOUBLE_EQ(pointer.secondsUntilDue(), PointerInput::kLongPressSeconds);
    pointer.update(0.2);
    EXPECT_NEAR(pointer.secondsUntilDue(), PointerInput::kLongPressSeconds - 0.2, 1e-12);
    // Brings the held time to 0.2 + 0.3 = 0.5 seconds, enough for a long press. The wait turns
    // infinite although the pointer has not been released.
    pointer.update(0.3);
    EXPECT_TRUE(std::isinf(pointer.secondsUntilDue())) << "a press is asked for its details once";
    pointer.press({150, 150});
    pointer.release({150, 150});
    EXPECT_TRUE(std::isinf(pointer.secondsUntilDue())) << "released before the long press";
}

TEST_F(PointerFixture, TheButtonShowsPressedWhileHeldOverItAndHoverReachesTheEntryPoints)
{
    PointerInput pointer(game.tree());
    pointer.move({150, 150});
    EXPECT_EQ(button->button()->state, PressState::Highlighted);
    pointer.press({150, 150});
    EXPECT_EQ(button->button()->state, PressState::Pressed);
    // The press is remembered while the pointer is away: the button looks Normal here, turns
    // Pressed on return, and the release there still makes the one click.
    pointer.move({500, 500});
    EXPECT_EQ(button->button()->state, PressState::Normal);
    pointer.move({160, 160});
    EXPECT_EQ(button->button()->state, PressState::Pressed);
    pointer.release({160, 160});
    EXPECT_EQ(button->button()->state, PressState::Highlighted);
    pointer.leave();
    EXPECT_EQ(button->button()->state, PressState::Normal);
    game.frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(enters, 2);  // arrived, left for (500, 500), came back
    // One for the move to (500, 500) and one for leave().
    EXPECT_EQ(exits, 2);
}

}  // namespace
}  // namespace mh
