/*
 * Drives a fight with a simulated pad and checks where the focus lands and which control a button
 * presses. The helpers change the virtual joystick's state, then drain SDL's queue into the
 * gamepad input, which gets the scene tree and the focus along with the event. Results are read
 * from the focus, from the node returned and from the scene. A change on the joystick shows
 * nowhere until the queue is drained, so changes and pumps must alternate.
 */
#include "client/GamepadInput.h"

#include "app/KeyMap.h"
#include "scene/Node.h"
#include "support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

namespace mh {
namespace {

// A gamepad as SDL's virtual joystick makes one, on the dummy drivers, driving a fight: SDL's own
// events, from the device added to the device removed, go through the window's gamepad input.
class VirtualGamepad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // The input starts before the pad is attached, so the pad comes in as a device-added
        // event, taken up by the pump at the end of this method.
        pads.start();
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        game.start("Game");
        game.frames(150);
        pump();
    }
    void TearDown() override
    {
        // The handle is null when a test has already closed it, or when SetUp stopped at a failed
        // assertion before opening it.
        if (joystick) SDL_JoystickClose(joystick);
        SDL_Quit();
    }

    // Every event SDL has, through the gamepad input; the last control pressed.
    Node* pump()
    {
        // SDL holds back the values set on a virtual joystick until its next update, which turns
        // them into queued events.
        SDL_JoystickUpdate();
        Node* pressed = nullptr;
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (Node* n = pads.handle(e, game.tree(), focus)) pressed = n;
        return pressed;
    }
    Node* push(SDL_GameControllerButton button)
    {
        // Press and release are pumped apart: set back to 0 before an update, the button would
        // never be seen as down. Only the node from the press is returned.
        SDL_JoystickSetVirtualButton(joystick, button, 1);
        Node* pressed = pump();
        SDL_JoystickSetVirtualButton(joystick, button, 0);
        pump();
        return pressed;
    }
    void lean(Sint16 x)
    {
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, x);
        pump();
    }
    Node* focused() { return focus.focused(*game.root()); }
    Node* card(int place) { return resolveKey(*game.root(), std::to_string(place)).target; }
    bool settingsOpen() { return findPath(game.root(), "Settings")->activeInHierarchy(); }

    test::Headless game;
    ControlFocus focus;
    GamepadInput pads;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(VirtualGamepad, ThePadMovesTheFocusPressesGoesBackAndOpensTheSettings)
{
    ASSERT_EQ(pads.connected(), 1u) << "the pad plugged in is opened";
    ASSERT_NE(card(1), nullptr);

    push(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ(focused(), card(1)) << "the right shoulder: the first card";
    push(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ(focused(), card(2));
    push(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_EQ(focused(), card(1)) << "the left shoulder: back a card";

    push(SDL_CONTROLLER_BUTTON_DPAD_UP);
    Node* above = focused();
    EXPECT_NE(above, card(1)) << "the D-pad moves the focus";
    ASSERT_NE(above, nullptr);
    push(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Node* below = focused();
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->parent()->name(), "ActionCards") << "and back down into the hand";

    EXPECT_EQ(push(SDL_CONTROLLER_BUTTON_A), below) << "A presses the control in focus";
    game.frames(2);

    EXPECT_FALSE(settingsOpen());
    EXPECT_EQ(push(SDL_CONTROLLER_BUTTON_B), nullptr) << "B has nothing to go back from";
    EXPECT_NE(push(SDL_CONTROLLER_BUTTON_START), nullptr);
    game.frames(30);
    EXPECT_TRUE(settingsOpen()) << "Start opens the settings";
    EXPECT_EQ(push(SDL_CONTROLLER_BUTTON_START), nullptr) << "Start only opens them";
    EXPECT_NE(push(SDL_CONTROLLER_BUTTON_B), nullptr);
    game.frames(30);
    EXPECT_FALSE(settingsOpen()) << "B closes them";

    SDL_JoystickClose(joystick);
    // Cleared so that TearDown does not close the handle a second time.
    joystick = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0) << SDL_GetError();
    pump();
    EXPECT_EQ(pads.connected(), 0u) << "the pad pulled out is closed";
}

TEST_F(VirtualGamepad, TheStickStepsOncePerLean)
{
    push(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    ASSERT_EQ(focused(), card(1));
    lean(30000);
    EXPECT_EQ(focused(), card(2)) << "a lean to the right steps right";
    // 20000 still counts as a lean, so easing off from 32000 is no return to the middle.
    lean(32000);
    lean(20000);
    EXPECT_EQ(focused(), card(2)) << "held over, it does not step again";
    lean(0);
    lean(30000);
    EXPECT_EQ(focused(), card(3)) << "back to the middle and over again: the next step";
    // The stick goes from far right to far left without a stop at the middle, and the change of
    // side counts as a new lean.
    lean(-30000);
    EXPECT_EQ(focused(), card(2)) << "a lean to the left steps left";
}

}  // namespace
}  // namespace mh
