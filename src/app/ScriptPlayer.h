#pragma once

#include "app/PointerInput.h"
#include "app/Script.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mh {

class SceneTree;

// Plays a script against a running tree, one frame at a time: the steps that are due go in before
// the frame (taps are queued for its input phase), waits count the frames down after it. A
// background scene load is waited for before each frame, so a script sees it land on a fixed frame.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

    // Throws ScriptError when a step names a node that does not exist, or an expect step finds
    // another screen than it claims.
    void beforeFrame(SceneTree& tree);
    void afterFrame(double seconds);
    bool finished() const { return next_ >= steps_.size() && !waiting(); }
    // Counting a wait down: the next frame gets no step of the script.
    bool waiting() const { return waitFrames_ > 0 || waitSeconds_ > 1e-9; }

    // Off: expect steps are skipped, for a run whose random presentation is not the tour's.
    bool checksScreen = true;

    // Called for a screenshot step with its file name; without one the step is skipped.
    std::function<void(const std::string&)> onScreenshot;

private:
    std::vector<ScriptStep> steps_;
    std::unique_ptr<PointerInput> pointer_;
    SceneTree* pointerTree_ = nullptr;
    std::size_t next_ = 0;
    long waitFrames_ = 0;
    double waitSeconds_ = 0;
};

}  // namespace mh
