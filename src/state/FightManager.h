#pragma once

#include "scene/Behaviour.h"
#include "scene/Refresh.h"

#include <string>
#include <utility>
#include <vector>

namespace mh {

class PlayerStats;
class AttackScript;
class RunJournal;

// The horizontal span (x0, x1) of place i in a row of n enemies, as the floor deal places them;
// the restore of a saved run places its enemies the same way.
std::pair<float, float> enemyRowSpan(int n, int i);

// The spine of a run, on the player node: deals floors, applies the player's status damage, plays
// the enemies' turns and resets the run on death. Everything else coordinates through CurrentTurn.
class FightManager : public BehaviourOf<FightManager> {
public:
    static constexpr const char* TypeName = "FightManager";

    NodeRef Music;
    NodeRef Map;
    NodeRef HUD;
    NodeRef Enemies;
    NodeRef Shop;
    Ref<PlayerStats> PStats;
    TextRef HighscoreText;
    NodeRef DeathPanel;  // the death screen, shown on the killing blow
    NodeRef Journal;     // keeps the record of each run, gives each new run its seed
    std::string CurrentTurn;
    float FloorDifficulty = 1.0f;
    bool TurnInPlay = false;
    bool Spawning = false;

    // Not set by scenes, but read and written by the enemies' turns, the adverts and the award.
    float Strength = 1.0f;
    bool ShownAd = false;
    std::vector<NodeRef> Choices;
    // What dealt the player's last blow: the acting enemy's name, "fire" or "poison".
    std::string LastBlow;
    // Taps on a card or the will bar that came while the game could not take them; the turn
    // indicator flashes on each.
    int BusyTaps = 0;

    void fields(FieldVisitor& v) override;
    void start() override;
    void update() override;
    // Due while the turn is about to move on (a state to leave, a turn to start, a death, a cleared
    // floor) or a shown figure is out of date; the turn's sequences say when they go on.
    double secondsUntilDue() override;

    Sequence SpawnEnemies();
    Sequence CheckPlayerDamage();
    Sequence AIActivate(NodeRef AI);
    void StartAI(NodeRef AI);

    // The highscore: Save keeps the best floor count, Load shows it.
    void Save();
    void Load();
    Sequence ShowAdWhenReady(std::string Advert);

    // Shots per player turn: one, or two with the small crossbow.
    void refillShots();

    // A new run from the figures a death leaves (10 health, 20 will power at most, 10 bolts,
    // shield 2, 10 coins, full items), dealt and saved: after a death, and for a run chosen on the
    // title in place of the saved one. It records nothing about the run it replaces. `afterKill`: the
    // game was killed after a death was recorded and before this run was saved; the run in play that
    // the records began for it goes on.
    void StartOver(bool afterKill = false);

private:
    AttackScript* attack() const;
    PlayerStats* stats() const;
    bool shopOpen() const;
    void redrawHand();
    RunJournal* journal() const;
    void resetAfterDeath();
    void openMap();
    void layOutNotifications(Refresh& r);
    void refreshFigures(Refresh& r);
    bool turnMovesOn() const;
    bool opensMap(std::size_t enemies) const;

    bool startNextRunDue_ = false;  // the restored run was over already
};

}  // namespace mh
