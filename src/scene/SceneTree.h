#pragma once

#include "scene/Node.h"
#include "scene/RectMath.h"
#include "scene/SequenceScheduler.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mh {

struct Services;
class Behaviour;
struct LoadOperation;

// One running scene: the node tree, its frame loop, its sequences and its pending destructions.
//
// The order of one frame (runFrame):
//   1. dispatch queued input: clicks, toggle taps, pointer enter and exit
//   2. start() of behaviours whose node became active in the hierarchy
//   3. fixedUpdate() once per whole fixed step accumulated
//   4. update() in tree order
//   5. resume the sequences whose wait is over
//   6. destroy the nodes whose destruction is due, then swap in a requested scene
// Rendering, when there is any, follows outside the tree.
//
// While phases 1 to 5 walk the tree, nothing may free a node the walk still holds: detach() and a
// move out of the tree are refused with an error, and setRoot waits for the end of the frame, as
// destruction does. Adding children and moves inside the tree take effect at once.
class SceneTree {
public:
    static constexpr double kFixedStep = 0.02;

    explicit SceneTree(Services& services);
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    Services& services() const { return services_; }

    // Replaces the whole tree: now between frames, at the end of the frame when called from one.
    void setRoot(std::unique_ptr<Node> root);
    // Replaces the whole tree with a fresh copy of `pattern`, made in place: its nodes know their
    // tree as they are made, so nothing walks them again to attach them. From a frame, as setRoot.
    void setRootToCopyOf(const Node& pattern);
    // True while a frame (or quit) calls into behaviours over the tree it walks.
    bool walking() const { return walking_; }
    Node* root() const { return root_.get(); }
    const std::string& sceneName() const { return sceneName_; }
    // The logical screen the root is laid out in (RectMath.h): 720 wide, 1280 to 1680 high.
    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 size) { screenSize_ = size; }
    // How many output pixels one logical unit covers, as the window or the page last laid the
    // screen out (1 until one says): what a continuous motion counts its visible steps in.
    float outputScale() const { return outputScale_; }
    void setOutputScale(float scale) { outputScale_ = scale > 0 ? scale : 1.0f; }
    void setSceneName(std::string name) { sceneName_ = std::move(name); }

    void runFrame(double deltaSeconds);
    double deltaTime() const { return deltaTime_; }
    double time() const { return time_; }
    // Game speed: the tree's clock (sequence waits, fades, delayed destruction) runs this many times
    // faster than the frames given to runFrame; deltaTime() and the fixed steps stay real time.
    void setTimeScale(double scale) { timeScale_ = scale > 0 ? scale : 1.0; }
    double timeScale() const { return timeScale_; }
    std::uint64_t frameCount() const { return frame_; }
    // Between frames: real seconds until a frame could change anything. 0 while input waits, a
    // scene is coming in, a behaviour has yet to start or asks for every frame, a sequence waits a
    // frame or a condition, or a fade runs; otherwise the nearest timed wait, delayed destruction or
    // behaviour's own answer, infinite when only input can change the screen. Until then frames may
    // be left out: one frame of all the time that passed plays the same.
    double secondsUntilDue();
    // The same, but the end of a wait whose owner says it shows nothing (Behaviour::waitsUnseen)
    // is left to that owner's own answer: how long a loop may sleep before the screen could
    // change, if the frame it then plays is split at the ends left out (FramePacer::play).
    double secondsUntilShown();
    // Real seconds until the tree's clock reaches `treeTime` (never negative).
    double realSecondsUntil(double treeTime) const;
    // Real seconds of frames until the next fixed step is taken.
    double secondsUntilFixedStep() const { return std::max(0.0, kFixedStep - fixedAccumulator_ - 1e-9); }
    // Real seconds of frames until the first fixed step taken in a frame that starts `seconds`
    // from now, when frames are split there: the step a sequence resumed at that moment meets next.
    double secondsUntilFixedStepAfter(double seconds) const;

    // Queued for the input phase of the next frame. Inactive or non-interactable targets are ignored.
    void click(Node* node);
    void pointerEnter(Node* node);
    void pointerExit(Node* node);

    // Takes effect at the end of this frame, or at the end of the first frame `delaySeconds` later.
    void destroy(Node* node, double delaySeconds = 0);
    Node* findWithTag(std::string_view tag) const;

    // Scene replacement happens at the end of the frame that asked for it.
    void loadScene(const std::string& name);
    std::shared_ptr<LoadOperation> loadSceneAsync(int buildIndex);
    // Blocks until the background load in flight, if any, has finished; it is swapped in at the end
    // of the next frame. Scripted runs use this so a scene change lands on a known frame.
    void waitForPendingLoad() const;

    void startSequence(Behaviour* owner, Sequence sequence) { scheduler_.start(owner, std::move(sequence)); }
    std::size_t runningSequences() const { return scheduler_.runningCount(); }

    // Calls onQuit() on every behaviour; the caller then flushes the store.
    void quit();

    // Errors thrown by behaviours: reported on stderr and counted, or rethrown (tests).
    void setRethrowErrors(bool rethrow) { rethrowErrors_ = rethrow; }
    int errorCount() const { return errorCount_; }

    // Called by nodes when children, parents or active flags change, so the frame's walk is rebuilt.
    void markStructureChanged() { ++structureVersion_; }
    void onDeactivated(const Node* node) { scheduler_.cancelUnder(node); }

private:
    double secondsUntil(bool seenOnly);

    struct PendingDestroy {
        NodeRef node;
        double at;
    };
    enum class InputKind { Click, Enter, Exit };
    struct PendingInput {
        InputKind kind;
        NodeRef node;
    };

    void dispatchInput();
    void startNewBehaviours();
    void runBehaviours(double deltaSeconds);
    void rebuildWalk();
    bool fadeRunsUnder(const Node& node) const;
    void destroyDue();
    void swapInRequestedRoot();
    void reportError(const Behaviour* behaviour, std::exception_ptr error);
    template <typename F>
    void guarded(const Behaviour* behaviour, F&& call);

    Services& services_;
    std::unique_ptr<Node> root_;
    std::string sceneName_;
    Vec2 screenSize_{kScreenWidth, kScreenHeight};
    float outputScale_ = 1;
    SequenceScheduler scheduler_;
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<PendingInput> pendingInput_;
    std::vector<Behaviour*> walk_;  // behaviours in tree order, rebuilt when the structure changes
    // Kept between frames so that a frame like the last allocates nothing.
    std::vector<Behaviour*> snapshot_;  // the walk as a phase began it
    std::vector<Node*> walkStack_;
    std::vector<NodeRef> dueBuffer_;
    std::uint64_t structureVersion_ = 1;
    std::uint64_t walkVersion_ = 0;
    std::unique_ptr<Node> nextRoot_;
    std::string nextSceneName_;
    bool rootRequested_ = false;  // nextRoot_ (none included) is swapped in at the end of the frame
    bool walking_ = false;
    std::shared_ptr<LoadOperation> pendingLoad_;
    double time_ = 0;
    double deltaTime_ = 0;
    double timeScale_ = 1.0;
    double fixedAccumulator_ = 0;
    std::uint64_t frame_ = 0;
    bool rethrowErrors_ = false;
    int errorCount_ = 0;
};

}  // namespace mh
