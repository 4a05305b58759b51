/*
 * Runs a node tree frame by frame: runFrame advances the clocks, calls into behaviours, then
 * destroys due nodes and swaps in a requested root. The behaviour phases iterate over raw pointers
 * in walk_, copied to snapshot_, so whatever would free nodes is put off while walking_ is set.
 * Edits to the tree raise structureVersion_, and a phase rebuilds the walk when walkVersion_ lags
 * behind. Between frames, secondsUntil gathers the same queues, waits and behaviours to tell how
 * long the caller may stay idle.
 */
#include "scene/SceneTree.h"

#include "platform/SceneLoading.h"
#include "platform/Services.h"
#include "scene/Behaviour.h"
#include "scene/SceneFile.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace mh {

// The handler captures this, which holds because the tree can be neither copied nor moved. Errors
// from sequences reach the same count and report as errors from guarded calls.
SceneTree::SceneTree(Services& services)
    : services_(services),
      scheduler_([this](const Behaviour* b, std::exception_ptr e) { reportError(b, std::move(e)); })
{}

SceneTree::~SceneTree()
{
    // Sequences may hold references into the tree: stop them before the nodes go.
    if (root_) scheduler_.cancelUnder(root_.get());
}

namespace {
// Marks the span in which behaviours run over the tree; cleared however the span ends.
class WalkSpan {
public:
    explicit WalkSpan(bool& flag) : flag_(flag) { flag_ = true; }
    // Clears the flag rather than restoring its earlier value, so spans must not nest.
    ~WalkSpan() { flag_ = false; }
    WalkSpan(const WalkSpan&) = delete;
    WalkSpan& operator=(const WalkSpan&) = delete;

private:
    bool& flag_;
};
}  // namespace

void SceneTree::setRoot(std::unique_ptr<Node> root)
{
    if (walking_) {
        // The walk still holds the old tree's behaviours: it goes at the end of the frame.
        nextRoot_ = std::move(root);
        // A root given directly keeps the current name, since swapInRequestedRoot will copy
        // nextSceneName_ over sceneName_.
        nextSceneName_ = sceneName_;
        rootRequested_ = true;
        return;
    }
    // The old root goes with its whole tree here, so its nodes' placement is not walked back first:
    // nothing runs between here and their end but the destructors, which do not ask for the tree.
    if (root_) scheduler_.cancelUnder(root_.get());
    pendingDestroy_.clear();
    pendingInput_.clear();
    // The raw pointers in the walk would dangle once the old root is replaced below.
    walk_.clear();
    root_ = std::move(root);
    if (root_) {
        root_->ownerTree_ = this;
        root_->refreshPlacement();
    }
    fixedAccumulator_ = 0;
    markStructureChanged();
}

void SceneTree::setRootToCopyOf(const Node& pattern)
{
    if (walking_) {
        setRoot(pattern.clone());
        return;
    }
    // This cancels the old sequences and clears the queues; only then is the copy built into the
    // empty tree.
    setRoot(nullptr);
    root_ = pattern.cloneInto(this);
    root_->ownerTree_ = this;
    markStructureChanged();
}

void SceneTree::reportError(const Behaviour* behaviour, std::exception_ptr error)
{
    // Counted before a possible rethrow, so errorCount() is right in both modes.
    ++errorCount_;
    if (rethrowErrors_) std::rethrow_exception(error);
    std::string where = behaviour ? std::string(behaviour->typeName()) : std::string("a behaviour");
    if (behaviour && behaviour->node()) where += " on '" + behaviour->node()->path() + "'";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::cerr << "murkhollow: error in " << where << ": " << e.what() << "\n";
    } catch (...) {
        std::cerr << "murkhollow: unknown error in " << where << "\n";
    }
}

template <typename F>
void SceneTree::guarded(const Behaviour* behaviour, F&& call)
{
    // An exception ends only its own call and the phase goes on, unless rethrowErrors_ makes
    // reportError throw out of the frame.
    try {
        call();
    } catch (...) {
        reportError(behaviour, std::current_exception());
    }
}

void SceneTree::rebuildWalk()
{
    walk_.clear();
    if (!root_) return;
    // Depth-first, parent before children, siblings in order: the order updates run in.
    walkStack_.assign(1, root_.get());
    // Children are pushed last to first so that the first is popped first: A, B, C go on as C, B,
    // A, and A's whole subtree is walked before B. Inactive nodes are included, so each phase
    // tests activity itself just before its call.
    while (!walkStack_.empty()) {
        Node* n = walkStack_.back();
        walkStack_.pop_back();
        for (const auto& b : n->behaviours_) walk_.push_back(b.get());
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it)
            if ((*it)->behavioursBelow_) walkStack_.push_back(it->get());
    }
    walkVersion_ = structureVersion_;
}

void SceneTree::click(Node* node)
{
    if (node) pendingInput_.push_back({InputKind::Click, node});
}
void SceneTree::pointerEnter(Node* node)
{
    if (node) pendingInput_.push_back({InputKind::Enter, node});
}
void SceneTree::pointerExit(Node* node)
{
    if (node) pendingInput_.push_back({InputKind::Exit, node});
}

void SceneTree::dispatchInput()
{
    // The queue is taken out first, so input queued by a handler waits for the next frame.
    auto inputs = std::move(pendingInput_);
    pendingInput_.clear();
    for (const auto& input : inputs) {
        Node* n = input.node.get();
        if (!n || !n->activeInHierarchy()) continue;
        guarded(nullptr, [&] {
            switch (input.kind) {
            case InputKind::Click:
                // The toggle gets the click only when the node has no interactable button.
                if (n->button() && n->button()->interactable) {
                    n->button()->onClick.invoke();
                } else if (n->toggle() && n->toggle()->interactable) {
                    n->toggle()->setIsOn(!n->toggle()->isOn());
                }
                break;
            case InputKind::Enter:
                if (n->pointerEvents()) n->pointerEvents()->onEnter.invoke();
                break;
            case InputKind::Exit:
                if (n->pointerEvents()) n->pointerEvents()->onExit.invoke();
                break;
            }
        });
    }
}

void SceneTree::startNewBehaviours()
{
    // start() may activate or create nodes whose behaviours must start this frame too.
    for (int pass = 0; pass < 8; ++pass) {
        // Each pass sees the structure as the last one left it. Eight passes bound a chain of
        // starts that keeps adding nodes; what is left over starts next frame.
        if (walkVersion_ != structureVersion_) rebuildWalk();
        snapshot_.assign(walk_.begin(), walk_.end());
        bool startedAny = false;
        for (Behaviour* b : snapshot_) {
            if (b->started_ || !b->node_->activeInHierarchy() || b->node_->destroyRequested_) continue;
            // Set before the call, so a start() that throws is not tried again and the behaviour
            // still gets its updates.
            b->started_ = true;
            startedAny = true;
            guarded(b, [b] { b->start(); });
        }
        if (!startedAny || walkVersion_ == structureVersion_) break;
    }
}

// Phases 1 to 5 of the frame: everything that calls into behaviours.
void SceneTree::runBehaviours(double deltaSeconds)
{
    dispatchInput();
    startNewBehaviours();

    fixedAccumulator_ += deltaSeconds;
    // With nothing carried over, a frame of 0.05 s takes two steps (0.05 to 0.03 to 0.01) and
    // leaves 0.01 s for the next. The 1e-9 lets a step through when rounding leaves the sum just
    // short of 0.02.
    while (fixedAccumulator_ + 1e-9 >= kFixedStep) {
        fixedAccumulator_ -= kFixedStep;
        // An earlier step may have changed the tree. Behaviours added by now have not started, so
        // they are passed over until the next frame's start phase.
        if (walkVersion_ != structureVersion_) rebuildWalk();
        snapshot_.assign(walk_.begin(), walk_.end());
        for (Behaviour* b : snapshot_)
            if (b->started_ && b->node_->activeInHierarchy()) guarded(b, [b] { b->fixedUpdate(); });
    }

    if (walkVersion_ != structureVersion_) rebuildWalk();
    snapshot_.assign(walk_.begin(), walk_.end());
    for (Behaviour* b : snapshot_)
        if (b->started_ && b->node_->activeInHierarchy()) guarded(b, [b] { b->update(); });

    scheduler_.resumeDue();
}

void SceneTree::runFrame(double deltaSeconds)
{
    ++frame_;
    deltaTime_ = deltaSeconds;
    time_ += deltaSeconds * timeScale_;
    // Must come before any behaviour runs, since a wait begun in this frame records this time and
    // frame number.
    scheduler_.beginFrame(time_, frame_);
    {
        WalkSpan span(walking_);
        runBehaviours(deltaSeconds);
    }
    // walking_ must be off by now: detach() refuses during a walk, and setRoot would only queue
    // the removal.
    destroyDue();

    if (pendingLoad_ && pendingLoad_->done.load()) {
        // Moved out first, so the operation is handled once. On failure the current scene stays;
        // on success the result replaces a root requested earlier in this frame.
        auto op = std::move(pendingLoad_);
        if (op->finish) op->finish();
        if (!op->error.empty()) {
            std::cerr << "murkhollow: cannot load scene '" << op->sceneName << "': " << op->error << "\n";
        } else {
            nextRoot_ = std::move(op->result);
            nextSceneName_ = op->sceneName;
            rootRequested_ = true;
        }
    }
    swapInRequestedRoot();
}

void SceneTree::swapInRequestedRoot()
{
    if (!rootRequested_) return;
    rootRequested_ = false;
    setRoot(std::move(nextRoot_));
    sceneName_ = std::move(nextSceneName_);
}

double SceneTree::realSecondsUntil(double treeTime) const { return std::max(0.0, treeTime - time_) / timeScale_; }

bool SceneTree::fadeRunsUnder(const Node& node) const
{
    auto running = [this](const AlphaFade& fade) { return fade.duration > 0 && time_ < fade.start + fade.duration; };
    if ((node.text() && running(node.text()->fade)) || (node.image() && running(node.image()->fade))) return true;
    // Inactive children are skipped with all below them; the node passed in is the caller's to
    // test.
    for (const auto& child : node.children_)
        if (child->activeSelf() && fadeRunsUnder(*child)) return true;
    return false;
}

double SceneTree::secondsUntilDue() { return secondsUntil(false); }

double SceneTree::secondsUntilShown() { return secondsUntil(true); }

double SceneTree::secondsUntilFixedStepAfter(double seconds) const
{
    const double first = secondsUntilFixedStep();
    if (seconds < first) return first;
    // A step that falls on the split itself is taken in the frame that ends there.
    const double stepsPast = std::floor((seconds - first) / kFixedStep + 1e-6) + 1;
    // With first at 0.02 and seconds at 0.05, 0.03 / 0.02 floors to 1, plus 1 makes 2 steps past,
    // so the answer is 0.06.
    return first + stepsPast * kFixedStep;
}

double SceneTree::secondsUntil(bool seenOnly)
{
    if (!root_ || !pendingInput_.empty() || pendingLoad_ || rootRequested_) return 0;
    if (walkVersion_ != structureVersion_) rebuildWalk();
    // Sequence waits are in tree seconds: 1 s left at scale 2 is 0.5 real seconds.
    double due = scheduler_.secondsUntilDue(seenOnly) / timeScale_;
    for (const PendingDestroy& p : pendingDestroy_) due = std::min(due, realSecondsUntil(p.at));
    for (Behaviour* b : walk_) {
        if (due <= 0) return 0;
        if (!b->node_->activeInHierarchy() || b->node_->destroyRequested_) continue;
        // An answer that throws is the update's to report, on the frame it asks for.
        try {
            due = std::min(due, b->started_ ? b->secondsUntilDue() : 0.0);
        } catch (...) {
            return 0;
        }
    }
    // The fade search recurses through the active nodes, so it runs last and only when nothing
    // else gave 0.
    if (due > 0 && root_->activeSelf() && fadeRunsUnder(*root_)) return 0;
    return std::max(0.0, due);
}

void SceneTree::destroy(Node* node, double delaySeconds)
{
    if (!node) return;
    // The mark keeps a behaviour that has not started from starting; started ones go on updating
    // until the frame ends. A delayed destruction leaves it unset.
    if (delaySeconds <= 0) node->destroyRequested_ = true;
    pendingDestroy_.push_back({node, time_ + std::max(0.0, delaySeconds)});
}

void SceneTree::destroyDue()
{
    if (pendingDestroy_.empty()) return;
    dueBuffer_.clear();
    // Due nodes are copied out before any is freed, because removing the root calls setRoot, which
    // clears pendingDestroy_.
    std::erase_if(pendingDestroy_, [this](const PendingDestroy& p) {
        if (!p.node) return true;
        if (p.at > time_ + 1e-9) return false;
        dueBuffer_.push_back(p.node);
        return true;
    });
    if (dueBuffer_.empty()) return;
    for (auto& ref : dueBuffer_) {
        Node* n = ref.get();
        if (!n) continue;  // already gone with an ancestor
        // Its sequences stop as it leaves the tree: setRoot and detach() cancel them.
        if (n == root_.get()) {
            setRoot(nullptr);
            continue;
        }
        auto owned = n->detach();
        owned.reset();
    }
    markStructureChanged();
}

namespace {
// Parent before children, siblings in order: the first in the order updates run in.
Node* firstWithTag(Node* n, std::string_view tag, std::uint32_t key)
{
    if (n->tagKey() == key && sameName(n->tag(), tag)) return n;
    for (std::size_t i = 0; i < n->childCount(); ++i)
        if (Node* found = firstWithTag(n->child(i), tag, key)) return found;
    return nullptr;
}
}  // namespace

Node* SceneTree::findWithTag(std::string_view tag) const
{
    // The key is worked out once and tested first at each node; the names are then compared too,
    // so equal keys alone do not match. Inactive nodes are found as well.
    return root_ ? firstWithTag(root_.get(), tag, nameKey(tag)) : nullptr;
}

void SceneTree::loadScene(const std::string& name)
{
    if (!services_.scenes) throw SceneError("no scene loading in this tree");
    // Loads within this call; if load throws, the tree and any earlier request stay as they were.
    nextRoot_ = services_.scenes->load(name);
    nextSceneName_ = name;
    rootRequested_ = true;
}

std::shared_ptr<LoadOperation> SceneTree::loadSceneAsync(int buildIndex)
{
    if (!services_.scenes) throw SceneError("no scene loading in this tree");
    // A second call replaces the operation the tree waits for, so only the latest is swapped in.
    pendingLoad_ = services_.scenes->loadAsync(buildIndex);
    return pendingLoad_;
}

void SceneTree::waitForPendingLoad() const
{
    // The operation stays in pendingLoad_ for runFrame, which calls finish() again, so finish()
    // must bear repeated calls.
    if (pendingLoad_ && pendingLoad_->finish) pendingLoad_->finish();
}

void SceneTree::quit()
{
    if (walkVersion_ != structureVersion_) rebuildWalk();
    auto snapshot = walk_;
    {
        WalkSpan span(walking_);
        // Started behaviours are told even when their node is inactive.
        for (Behaviour* b : snapshot)
            if (b->started_) guarded(b, [b] { b->onQuit(); });
    }
    // A root requested from onQuit() would otherwise wait for another frame.
    swapInRequestedRoot();
}

}  // namespace mh
