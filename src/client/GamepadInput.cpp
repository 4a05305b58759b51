/*
 * Turns SDL's controller events into focus steps, presses and clicks on the scene tree. Events
 * enter through handle(), which keeps the map of open pads current and hands buttons and stick
 * movements to their own methods. Focus moves return null; a control comes back only from a press
 * or a click. The remembered leans are shared by all pads, not kept for each.
 */
#include "client/GamepadInput.h"

#include "app/KeyMap.h"
#include "scene/Node.h"
#include "scene/SceneTree.h"

#include <cstdlib>
#include <iostream>

namespace mh {

namespace {

// A lean counts past half the stick's travel and ends back inside a quarter of it, so a stick
// resting near the edge of its dead zone does not step twice.
constexpr int kLeanOn = 16384;
constexpr int kLeanOff = 8192;

// Between the two thresholds the earlier answer stands: from rest 10000 stays 0, 17000 gives 1,
// falling back to 10000 keeps 1, and 8000 ends it.
int lean(int previous, int value)
{
    if (std::abs(value) >= kLeanOn) return value > 0 ? 1 : -1;
    if (std::abs(value) <= kLeanOff) return 0;
    return previous;
}

}  // namespace

GamepadInput::~GamepadInput()
{
    // The pads are closed first, while the subsystem that owns them still runs.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamepadInput::start()
{
    // SDL counts the starts of a subsystem, so a second one would need a second quit. After a
    // failure the flag stays false and start() can be called again.
    if (started_) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) started_ = true;
    else std::cerr << "murkhollow: no gamepads (" << SDL_GetError() << ")\n";
}

Node* GamepadInput::handle(const SDL_Event& event, SceneTree& tree, ControlFocus& focus)
{
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
            // An added event carries a device index but a removed one carries the instance id, so
            // the map is keyed by the id.
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            // Opening a pad again only raises SDL's reference count; this close gives that back
            // and the first entry stays valid.
            if (!pads_.emplace(id, pad).second) SDL_GameControllerClose(pad);  // already open
        }
        return nullptr;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads_.find(event.cdevice.which); it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
        }
        return nullptr;
    case SDL_CONTROLLERBUTTONDOWN:
        return button(static_cast<SDL_GameControllerButton>(event.cbutton.button), tree, focus);
    case SDL_CONTROLLERAXISMOTION:
        if (tree.root()) stick(event.caxis, *tree.root(), focus);
        return nullptr;
    default: return nullptr;
    }
}

Node* GamepadInput::button(SDL_GameControllerButton button, SceneTree& tree, ControlFocus& focus)
{
    Node* root = tree.root();
    if (!root) return nullptr;
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: focus.step(*root, FocusStep::Up); return nullptr;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: focus.step(*root, FocusStep::Down); return nullptr;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: focus.step(*root, FocusStep::Left); return nullptr;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: focus.step(*root, FocusStep::Right); return nullptr;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: focus.step(*root, FocusStep::PreviousCard); return nullptr;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: focus.step(*root, FocusStep::NextCard); return nullptr;
    case SDL_CONTROLLER_BUTTON_A:
        // A first shows the focus, then presses it.
        if (focus.focused(*root)) return focus.press(tree);
        focus.step(*root, FocusStep::Next);
        return nullptr;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START: {
        // Esc's target: the way out of what is open, else the settings' gear. B only goes back,
        // Start only opens the settings.
        Node* target = resolveKey(*root, "Escape").target;
        const bool opensSettings = target && target->name() == "OpenSettings";
        // Passes only matching pairs: Start with the settings' gear, B with any other target.
        // While something else is there to close, Start does nothing.
        if (!target || opensSettings != (button == SDL_CONTROLLER_BUTTON_START)) return nullptr;
        tree.click(target);
        return target;
    }
    default: return nullptr;
    }
}

void GamepadInput::stick(const SDL_ControllerAxisEvent& motion, Node& root, ControlFocus& focus)
{
    if (motion.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        const int now = lean(leanX_, motion.value);
        // Only a new lean steps: 0 to 1 does, 1 to 1 does not, and a swing from 1 to -1 steps the
        // other way without a stop in the middle.
        if (now != 0 && now != leanX_) focus.step(root, now > 0 ? FocusStep::Right : FocusStep::Left);
        leanX_ = now;
    } else if (motion.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        // SDL's y axis grows downwards.
        const int now = lean(leanY_, motion.value);
        if (now != 0 && now != leanY_) focus.step(root, now > 0 ? FocusStep::Down : FocusStep::Up);
        leanY_ = now;
    }
}

}  // namespace mh
