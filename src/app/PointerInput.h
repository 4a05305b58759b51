#pragma once

#include "scene/Geometry.h"
#include "scene/NodeRef.h"

namespace mh {

class SceneTree;

// Turns pointer positions (logical screen, y up) into what the scene hears: the highlighted and
// pressed colours of buttons, pointer enter and exit, and a click when a press is released over
// the button it began on. The window's mouse and touch and the script's touches all go through it.
class PointerInput {
public:
    explicit PointerInput(SceneTree& tree) : tree_(tree) {}

    void move(Vec2 point);
    void press(Vec2 point);
    // Returns the button or toggle the release clicked, if any.
    Node* release(Vec2 point);
    // The pointer is gone (left the window, or a finger lifted): hover ends, highlights clear.
    void leave();
    // A long press or a right click: the details of the card or enemy under the point, if it has
    // any. A press under way is called off, so its release clicks nothing. True when they show.
    bool details(Vec2 point);
    // The time since the last call, in real seconds: a press held this long in one place opens
    // the details of what it is on, as a right click does.
    void update(double seconds);
    static constexpr double kLongPressSeconds = 0.5;
    // Real seconds until a press held still opens its details; infinite with no press to time.
    double secondsUntilDue() const;
    // A whole tap the way a finger makes one: arrive, press, release, lift.
    Node* tap(Vec2 point);

private:
    void setHovered(Node* node);
    void setHighlighted(Node* node);

    SceneTree& tree_;
    NodeRef hovered_;      // the node whose pointer enter was sent last
    NodeRef highlighted_;  // the button drawn highlighted or pressed
    NodeRef pressed_;      // the button or toggle a press began on
    Vec2 pressPoint_{};    // where that press is now
    double heldFor_ = 0;   // how long it has been held
};

}  // namespace mh
