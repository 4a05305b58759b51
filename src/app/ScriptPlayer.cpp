/*
 * Feeds the steps in order to the tree until one starts a wait, then holds back until enough
 * frames have passed. Each frame needs beforeFrame, the frame itself, then afterFrame with that
 * frame's seconds.
 */
#include "app/ScriptPlayer.h"

#include "app/KeyMap.h"
#include "scene/RectMath.h"
#include "scene/SceneTree.h"

namespace mh {

void ScriptPlayer::beforeFrame(SceneTree& tree)
{
    // Frames run far faster than real time here: a load must not race the script's waits.
    tree.waitForPendingLoad();
    if (waiting()) return;
    while (next_ < steps_.size()) {
        // Advanced before the step runs, so a wait that returns early is not started again.
        const ScriptStep& step = steps_[next_++];
        switch (step.kind) {
        case ScriptStep::Kind::Wait:
            waitSeconds_ = step.seconds;
            // A wait of zero falls through, and the next step goes in on the same frame.
            if (waitSeconds_ > 1e-9) return;
            break;
        case ScriptStep::Kind::Frames:
            waitFrames_ = step.frames;
            if (waitFrames_ > 0) return;
            break;
        case ScriptStep::Kind::Tap:
        case ScriptStep::Kind::Enter:
        case ScriptStep::Kind::Exit: {
            Node* target = tree.root() ? findPath(tree.root(), step.argument) : nullptr;
            if (!target)
                throw ScriptError("script line " + std::to_string(step.line) + ": no node at path '" + step.argument +
                                  "' in scene '" + tree.sceneName() + "'");
            if (step.kind == ScriptStep::Kind::Tap) tree.click(target);
            else if (step.kind == ScriptStep::Kind::Enter) tree.pointerEnter(target);
            else tree.pointerExit(target);
            break;
        }
        case ScriptStep::Kind::Key: applyKey(tree, step.argument); break;
        case ScriptStep::Kind::Touch:
            // A PointerInput is bound to one tree, so another tree gets a new one.
            if (!pointer_ || pointerTree_ != &tree) {
                pointer_ = std::make_unique<PointerInput>(tree);
                pointerTree_ = &tree;
            }
            // Flips y: on a screen 1280 high, 100 from the top becomes 1180.
            pointer_->tap({step.x, tree.screenSize().y - step.y});
            break;
        case ScriptStep::Kind::Screenshot:
            if (onScreenshot) onScreenshot(step.argument);
            break;
        }
    }
}

void ScriptPlayer::afterFrame(double seconds)
{
    // "frames 3" lets three frames pass, counting the one about to run when the step was read.
    if (waitFrames_ > 0) {
        --waitFrames_;
    } else if (waitSeconds_ > 1e-9) {
        waitSeconds_ -= seconds;
    }
}

}  // namespace mh
