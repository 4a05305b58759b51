#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mh {

class Node;

// A background load: progress runs 0..1 and done turns true once the scene is ready to swap in.
struct LoadOperation {
    std::atomic<float> progress{0};
    std::atomic<bool> done{false};
    std::string sceneName;
    std::string error;             // set when the load failed
    std::unique_ptr<Node> result;  // valid once done, taken by the tree
    // Runs what is left of the load now and returns once it is done (empty for a load made by
    // hand). The last member: where a thread runs the load, destroying the operation waits for it.
    std::function<void()> finish;
};

// Scenes by name or by build index (assets/scenes/index.json lists the build order).
class SceneLoading {
public:
    virtual ~SceneLoading() = default;
    // Throws SceneError for an unknown name or a damaged file.
    virtual std::unique_ptr<Node> load(const std::string& name) = 0;
    virtual std::shared_ptr<LoadOperation> loadAsync(int buildIndex) = 0;
    virtual std::string nameOf(int buildIndex) const = 0;
};

// Extra work a background load reports progress for, after the scene itself is parsed (the client
// decodes its sprites and renders its sounds here): the stage's small steps, listed when it begins.
using LoadStep = std::function<void()>;
using LoadStage = std::function<std::vector<LoadStep>()>;

}  // namespace mh
