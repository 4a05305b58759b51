/*
 * Plays a parsed input script into a scene tree, frame by frame. Before a frame, due steps run in
 * order until a Wait or Frames step with something to count stops the loop; after the frame, that
 * count goes down, and the steps behind it stay put until it runs out. Both halves must therefore
 * be called once per frame, in that order. The helpers above the player judge Expect steps against
 * the live tree, and a broken claim or a missing node ends the run with a ScriptError.
 */
#include "app/ScriptPlayer.h"

#include "app/KeyMap.h"
#include "scene/Node.h"
#include "scene/RectMath.h"
#include "scene/SceneTree.h"

#include <string>

namespace mh {

namespace {

// A text the player can see: its node and every ancestor active, and not faded out.
bool showsText(const Node& node, double now, const std::string& words)
{
    const Text* text = node.text();
    // Colour alpha and fade multiply, so alpha 0.5 at fade 0.1 gives 0.05 and counts as invisible.
    // The emptiness test is needed because find with empty words succeeds even in an empty string.
    return text && node.activeInHierarchy() && text->color.a * text->fade.at(now) >= 0.1f &&
           !text->text.empty() && text->text.find(words) != std::string::npos;
}

// Searches depth first and stops at the first match. Inactive branches are walked too, but
// showsText rejects their nodes one by one.
bool anyShowsText(const Node& node, double now, const std::string& words)
{
    if (showsText(node, now, words)) return true;
    for (std::size_t i = 0; i < node.childCount(); ++i)
        if (anyShowsText(*node.child(i), now, words)) return true;
    return false;
}

// Words the claim so that it reads on after "expected " in the error beforeFrame throws.
std::string expectation(const ScriptStep& step)
{
    switch (step.claim) {
    case ScriptStep::Claim::Scene: return "scene " + step.argument;
    case ScriptStep::Claim::Active: return "active " + step.argument;
    case ScriptStep::Claim::Inactive: return "inactive " + step.argument;
    case ScriptStep::Claim::Text: return "text " + step.argument;
    case ScriptStep::Claim::NoText: return "no text " + step.argument;
    }
    return "";
}

// Empty when the screen holds what the step claims; else what it holds instead.
std::string claimBroken(const ScriptStep& step, SceneTree& tree)
{
    const std::string scene = "in scene '" + tree.sceneName() + "'";
    // The root may be null: Active and Text claims then fail, while Inactive and NoText hold.
    Node* root = tree.root();
    switch (step.claim) {
    case ScriptStep::Claim::Scene:
        return tree.sceneName() == step.argument ? "" : "the scene is '" + tree.sceneName() + "'";
    case ScriptStep::Claim::Active: {
        Node* node = root ? findPath(root, step.argument) : nullptr;
        if (!node) return "no node at path '" + step.argument + "' " + scene;
        if (!node->activeInHierarchy()) return "'" + step.argument + "' is not active " + scene;
        // A label with nothing to say shows nothing.
        if (node->text() && !showsText(*node, tree.time(), "")) return "'" + step.argument + "' shows no text " + scene;
        return "";
    }
    case ScriptStep::Claim::Inactive: {
        // A path that leads to no node counts as inactive, so the claim holds.
        Node* node = root ? findPath(root, step.argument) : nullptr;
        return node && node->activeInHierarchy() ? "'" + step.argument + "' is active " + scene : "";
    }
    case ScriptStep::Claim::Text:
        return root && anyShowsText(*root, tree.time(), step.argument) ? ""
                                                                       : "no text shows '" + step.argument + "' " + scene;
    case ScriptStep::Claim::NoText:
        return root && anyShowsText(*root, tree.time(), step.argument) ? "a text shows '" + step.argument + "' " + scene
                                                                       : "";
    }
    return "";
}

}  // namespace

void ScriptPlayer::beforeFrame(SceneTree& tree)
{
    // Frames run far faster than real time here: a load must not race the script's waits.
    tree.waitForPendingLoad();
    if (waiting()) return;
    while (next_ < steps_.size()) {
        // The index moves on before the step runs, so a step that returns early or throws is not
        // played again.
        const ScriptStep& step = steps_[next_++];
        switch (step.kind) {
        case ScriptStep::Kind::Wait:
            waitSeconds_ = step.seconds;
            // The same threshold as in waiting(), so a rounding remainder does not cost another
            // frame.
            if (waitSeconds_ > 1e-9) return;
            break;
        case ScriptStep::Kind::Frames:
            waitFrames_ = step.frames;
            // A count of 0 falls through to the next step within this same frame.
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
            // The pointer is bound to one tree, so it is kept between touches and made anew when
            // another tree is played.
            if (!pointer_ || pointerTree_ != &tree) {
                pointer_ = std::make_unique<PointerInput>(tree);
                pointerTree_ = &tree;
            }
            // Script y counts down from the top, the tree's y up from the bottom: on a screen 1280
            // high, y 100 becomes 1180.
            pointer_->tap({step.x, tree.screenSize().y - step.y});
            break;
        case ScriptStep::Kind::Screenshot:
            if (onScreenshot) onScreenshot(step.argument);
            break;
        case ScriptStep::Kind::Expect:
            if (!checksScreen) break;
            // Taps from this same call are still queued, so a claim about their effect needs a
            // Wait or Frames step in between.
            if (std::string broken = claimBroken(step, tree); !broken.empty())
                throw ScriptError("script line " + std::to_string(step.line) + ": expected " + expectation(step) +
                                  ", but " + broken);
            break;
        }
    }
}

// The frame in which a wait begins already counts: 0.05 s at 0.016 s a frame leaves 0.034, 0.018,
// 0.002, then -0.014, so four frames pass. The overshoot is not carried into the next wait.
void ScriptPlayer::afterFrame(double seconds)
{
    if (waitFrames_ > 0) {
        --waitFrames_;
    } else if (waitSeconds_ > 1e-9) {
        waitSeconds_ -= seconds;
    }
}

}  // namespace mh
