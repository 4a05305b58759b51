/*
 * Wires three buttons to the ways out of a run. Two load another scene; abandoning takes two taps
 * within a short window. confirmUntil_, the end of that window, is shared: Abandon opens and
 * closes it, refresh words the label by it, and secondsUntilDue reports when the label will next
 * change.
 */
#include "frontend/RunControls.h"

#include "scene/BehaviourRegistry.h"
#include "scene/SceneTree.h"
#include "state/FightManager.h"
#include "state/PlayerStats.h"
#include "state/TurnStates.h"

#include <functional>

namespace mh {

MH_REGISTER_BEHAVIOUR(RunControls)

namespace {
constexpr double kConfirmSeconds = 3;

void bind(Node* owner, Node* button, std::function<void()> call)
{
    if (button && button->button()) button->button()->onClick.addListener(owner, std::move(call));
}
}  // namespace

void RunControls::fields(FieldVisitor& v)
{
    v("Player", Player);
    v("AbandonText", AbandonText);
}

void RunControls::methods(MethodVisitor& v)
{
    v.method("QuitToTitle", [this](const Value&) { QuitToTitle(); });
    v.method("ReplayTutorial", [this](const Value&) { ReplayTutorial(); });
    v.method("Abandon", [this](const Value&) { Abandon(); });
}

void RunControls::start()
{
    bind(node(), node()->child("QuitToTitle"), [this] { QuitToTitle(); });
    bind(node(), node()->child("Tutorial"), [this] { ReplayTutorial(); });
    bind(node(), node()->child("Abandon"), [this] { Abandon(); });
}

void RunControls::refresh(Refresh& r)
{
    if (Text* label = AbandonText.get())
        r.set(label->text, tree().time() < confirmUntil_ ? "Tap again to abandon the run" : "Abandon the run");
}

// A dry run of refresh shows whether the label is already stale, which makes it due at once.
// Otherwise only the end of an open window can change it.
double RunControls::secondsUntilDue()
{
    const Refresh r = dryRun();
    if (r.changed()) return 0;
    return tree().time() < confirmUntil_ ? tree().realSecondsUntil(confirmUntil_) : kNeverDue;
}

void RunControls::QuitToTitle() { tree().loadScene("Title"); }

void RunControls::ReplayTutorial() { tree().loadScene("Tutorial"); }

void RunControls::Abandon()
{
    auto* fight = Player ? Player->get<FightManager>() : nullptr;
    auto* stats = Player ? Player->get<PlayerStats>() : nullptr;
    if (!fight || !stats) return;
    // On the map or in the shop a new run would be dealt under the open panel.
    if (fight->CurrentTurn == turn::ChoosingMap || (fight->Shop && fight->Shop->activeSelf())) return;
    // A first tap at time 10 opens the window until 13; a tap at 12 goes through, one at 13 asks
    // again.
    if (tree().time() >= confirmUntil_) {
        confirmUntil_ = tree().time() + kConfirmSeconds;
        return;
    }
    // Any time from 0 on is past -1, so the next abandon has to be confirmed afresh.
    confirmUntil_ = -1;
    fight->LastBlow = "abandoned";
    stats->Health = 0;  // the turn controller ends the run on its next frame, as for any death
    if (Node* settings = node()->parent()) settings->setActive(false);
}

}  // namespace mh
