#pragma once

#include "app/Script.h"

#include <functional>
#include <string>
#include <vector>

namespace mh {

class SceneTree;

// Plays a script against a running tree, one frame at a time: the steps that are due go in before
// the frame (taps are queued for its input phase), waits count the frames down after it.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

    // Throws ScriptError when a step names a node that does not exist.
    void beforeFrame(SceneTree& tree);
    void afterFrame(double seconds);
    bool finished() const { return next_ >= steps_.size() && waitFrames_ <= 0 && waitSeconds_ <= 1e-9; }

    // Called for a screenshot step with its file name; without one the step is skipped.
    std::function<void(const std::string&)> onScreenshot;
    // Presses a key through the key map; without one a key step is an error, never silently skipped.
    std::function<void(const std::string&)> onKey;

private:
    std::vector<ScriptStep> steps_;
    std::size_t next_ = 0;
    long waitFrames_ = 0;
    double waitSeconds_ = 0;
};

}  // namespace mh
