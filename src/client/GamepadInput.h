#pragma once

#include "app/ControlFocus.h"

#include <SDL.h>

#include <map>

namespace mh {

class Node;
class SceneTree;

// Gamepads through SDL's GameController: each is opened as it is plugged in and closed as it goes.
// The D-pad and the left stick move the focus, A presses the control in focus, B goes back (closes
// what is open), Start opens the settings, the shoulders move through the hand's cards.
class GamepadInput {
public:
    GamepadInput() = default;
    ~GamepadInput();  // closes the pads and, when start() opened it, SDL's game controller subsystem
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    // Starts SDL's game controller subsystem (after the first frame is shown: finding the devices
    // takes time the start-up need not wait for). The pads already plugged in come as added events.
    void start();
    // Takes a controller event (others are left alone); returns the control pressed, if any.
    Node* handle(const SDL_Event& event, SceneTree& tree, ControlFocus& focus);
    std::size_t connected() const { return pads_.size(); }

private:
    Node* button(SDL_GameControllerButton button, SceneTree& tree, ControlFocus& focus);
    void stick(const SDL_ControllerAxisEvent& motion, Node& root, ControlFocus& focus);

    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    bool started_ = false;
    // Which way the stick leans on each axis (-1, 0, 1): one step per lean, none while it is held.
    int leanX_ = 0;
    int leanY_ = 0;
};

}  // namespace mh
