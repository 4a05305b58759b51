#pragma once

#include <memory>

namespace mh {

struct LoadOperation;

// The work of one background load, cut into small steps so that it can be spread over frames.
class LoadWork {
public:
    virtual ~LoadWork() = default;
    // Runs the next step; false once the load has ended (done is set on its operation).
    virtual bool step() = 0;
};

// Runs loads away from the frame: on a thread of its own on the desktop; on the web, which has no
// threads, a slice of steps at the start of every frame, so the frame never stalls and the progress
// counts up (platform/desktop/ and platform/wasi/).
class BackgroundLoader {
public:
    BackgroundLoader();
    ~BackgroundLoader();
    BackgroundLoader(const BackgroundLoader&) = delete;
    BackgroundLoader& operator=(const BackgroundLoader&) = delete;

    // Starts running `work`, whose results go to `op`, and sets op.finish.
    void start(const std::shared_ptr<LoadOperation>& op, std::shared_ptr<LoadWork> work);
    // Called once a frame, before the frame runs.
    void advance();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace mh
