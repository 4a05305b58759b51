#pragma once

namespace mh {

class SceneTree;
class PointerInput;

// Paces a frame loop by what the game needs. Between frames it says how long the loop may wait
// for input before the next frame is due; the frame after such a wait plays all the time that
// passed, so timed steps land when they would have had every frame been run.
class FramePacer {
public:
    // Real seconds the loop may wait after this frame, at most `longest` (which may be infinite):
    // the nearer of the tree's answer and a press held toward a long press.
    double idleSeconds(SceneTree& tree, const PointerInput& pointer, double longest);
    // The length of the next frame from the real time that passed: capped as a stall is, except
    // that a wait handed out by idleSeconds is played whole.
    double frameSeconds(double elapsed);

private:
    double granted_ = 0;
};

}  // namespace mh
