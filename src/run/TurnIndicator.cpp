/*
 * Keeps one label in step with the fight: whose turn it is, and a short flash after a tap that
 * came while the game was busy. One set of rules, in refresh, serves both callers: update runs it
 * to write the label, secondsUntilDue to find out whether writing would change anything. The two
 * share the last tap count seen and the time the flash ends.
 */
#include "run/TurnIndicator.h"

#include "draw/Palette.h"
#include "scene/BehaviourRegistry.h"
#include "scene/SceneTree.h"
#include "state/FightManager.h"
#include "state/TurnStates.h"

namespace mh {

MH_REGISTER_BEHAVIOUR(TurnIndicator)

namespace {
constexpr Color kCalm = palette::Ember;
constexpr Color kBusy = palette::Fire;
constexpr Color kFlash = palette::Gold;
constexpr double kFlashSeconds = 0.8;
}  // namespace

void TurnIndicator::fields(FieldVisitor& v) { v("Player", Player); }

void TurnIndicator::update()
{
    auto* fight = Player ? Player->get<FightManager>() : nullptr;
    // Several taps between two updates make one flash, and a later tap extends it: taps at 5.0 and
    // 5.5 keep it lit until 6.3.
    if (fight && fight->BusyTaps != tapsSeen_) {
        tapsSeen_ = fight->BusyTaps;
        flashUntil_ = tree().time() + kFlashSeconds;
    }
    Refresh r = Refresh::writing();
    refresh(r);
}

double TurnIndicator::secondsUntilDue()
{
    auto* fight = Player ? Player->get<FightManager>() : nullptr;
    // A new tap leaves the label's text as it was until update sets flashUntil_, so the check
    // below would miss it.
    if (fight && fight->BusyTaps != tapsSeen_) return 0;
    Refresh r = Refresh::checking();
    refresh(r);
    if (r.changed()) return 0;
    // The end of a flash changes the label with no other event to wake it, so that moment is asked
    // for here.
    return tree().time() < flashUntil_ ? tree().realSecondsUntil(flashUntil_) : kNeverDue;
}

void TurnIndicator::refresh(Refresh& r)
{
    Text* label = node()->text();
    auto* fight = Player ? Player->get<FightManager>() : nullptr;
    if (!label || !fight) return;
    const std::string& turn = fight->CurrentTurn;
    const Node* row = fight->Enemies.get();
    const bool rowEmpty = !row || row->childCount() == 0;
    const bool enemiesAct = turn == turn::CheckingDamage || turn::isEnemy(turn);
    const bool flashing = tree().time() < flashUntil_;

    // Tested first, so a row still empty while enemies spawn is not taken for a cleared floor.
    if (fight->Spawning || turn == turn::ChoosingMap || turn == turn::None) {
        r.set(label->text, "");
    } else if (turn == turn::Player && rowEmpty) {
        // The last enemy fell to a bolt (or its own burning): the map opens once this turn is spent.
        r.set(label->text, "Tap the will bar to go on");
        r.set(label->color, kFlash);
    } else if (enemiesAct) {
        r.set(label->text, flashing ? "Wait: the enemies are acting" : "Enemies' turn");
        r.set(label->color, flashing ? kFlash : kBusy);
    } else {
        // A flash left over from the enemies' turn has nothing more to say once the player may act.
        const bool waiting = flashing && turn != turn::Player;
        r.set(label->text, waiting ? "Wait: your move is under way" : "Your turn");
        r.set(label->color, waiting ? kFlash : kCalm);
    }
}

}  // namespace mh
