#pragma once

#include <functional>

namespace mh {

class SceneTree;
class PointerInput;

// Paces a frame loop by what the game needs. Between frames it says how long the loop may wait
// for input before the next frame is due; the frame after such a wait plays all the time that
// passed, so timed steps land when they would have had every frame been run.
class FramePacer {
public:
    // Real seconds the loop may wait after this frame, at most `longest` (which may be infinite):
    // the nearer of the tree's answer until the screen could change and a press held toward a
    // long press.
    double idleSeconds(SceneTree& tree, const PointerInput& pointer, double longest);
    // The length of the next frame from the real time that passed: capped as a stall is, except
    // that a wait handed out by idleSeconds is played whole.
    double frameSeconds(double elapsed);
    // Plays the frame of `seconds` that frameSeconds gave through `frame`. After a wait, the ends
    // of unseen waits it slept past get frames of their own, up to each end and then the rest, so
    // what follows them (a torch's next flame at the next fixed step) shows in this one wake-up.
    void play(SceneTree& tree, double seconds, const std::function<void(double)>& frame) const;

private:
    double granted_ = 0;
    bool afterWait_ = false;  // the frame frameSeconds last gave followed a wait handed out
};

}  // namespace mh
