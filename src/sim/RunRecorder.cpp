#include "sim/RunRecorder.h"

#include "platform/Records.h"
#include "platform/Services.h"
#include "run/RunJournal.h"
#include "state/EnemyStats.h"
#include "state/PlayerStats.h"
#include "state/ShopManager.h"
#include "run/DeathScreen.h"
#include "scene/Node.h"
#include "sim/GameView.h"
#include "state/FightManager.h"
#include "state/TurnStates.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace mh::sim {

namespace {
// The game's own count of a run's moves, by the name of the card's kind, with "Crossbow" for the
// bolts shot; every turn that played no card was a wait.
std::map<std::string, int> movesOf(const RecordedRun& run)
{
    std::map<std::string, int> moves(run.cardsPlayed.begin(), run.cardsPlayed.end());
    long long cards = 0;
    for (const auto& [card, n] : run.cardsPlayed)
        if (card != "Crossbow") cards += n;
    if (const long long waits = run.turns - cards; waits > 0) moves["Wait"] = static_cast<int>(waits);
    return moves;
}
}  // namespace

RunRecorder::RunRecorder(std::uint64_t seed) { record_.seed = seed; }

void RunRecorder::feedLine(const std::string& line)
{
    if (line == "You withered away!") deathLine_ = "Poison";
    else if (line == "You burnt to a crisp!") deathLine_ = "Fire";
}

bool RunRecorder::afterFrame(const GameView& view)
{
    const PlayerStats& p = view.stats();
    const std::string& turn = view.turn();
    if (const Records* records = view.fight().services().records; records && !runsRecordedBefore_)
        runsRecordedBefore_ = records->finishedRuns();
    // A status tick at the start of the player's damage can kill and be reset within one frame, and
    // a death on floor 1 deals floor 1 again: the death screen counts every death the reset saw.
    const auto* screen = view.fight().DeathPanel ? view.fight().DeathPanel->get<DeathScreen>() : nullptr;
    const int deathsShown = screen ? screen->Deaths : 0;
    const bool shownNow = deathsShown > deathsShown_;
    const bool reset = p.FloorCount < floor_ || shownNow;
    deathsShown_ = deathsShown;
    // The game's own word on the blow (before its reset, or from the death screen after it), in the
    // report's words for the player's ticks.
    std::string blow = shownNow ? screen->KilledBy : p.Health < 1 ? view.fight().LastBlow : std::string();
    if (blow == "fire") blow = "Fire";
    if (blow == "poison") blow = "Poison";
    if (!reset) {
        // An enemy's turn can begin and kill within one frame, so the acting enemy is read first.
        if (turn.size() == 6 && turn.rfind("Enemy", 0) == 0) {
            std::size_t k = static_cast<std::size_t>(turn[5] - '1');
            if (k < view.enemyRow()->childCount())
                if (auto* e = view.enemyRow()->child(k)->get<EnemyStats>()) actingKind_ = e->displayName();
        } else {
            actingKind_.clear();
        }
    }
    if (p.Health < 1 || reset) {
        record_.died = true;
        record_.killer = !blow.empty()          ? blow
                         : !deathLine_.empty()  ? deathLine_
                         : !actingKind_.empty() ? actingKind_
                                                : "Unknown";
        return true;
    }
    deathLine_.clear();
    lastLevel_ = p.Level;
    lastCoins_ = view.shop().Coins;
    if (p.FloorCount != floor_) {
        if (floor_ >= 0) record_.turnsPerFloor.push_back(turnsOnFloor_);
        turnsOnFloor_ = 0;
        floor_ = p.FloorCount;
        record_.floors = std::max(record_.floors, floor_);
    }
    if (turn == turn::PlayerWorking && lastTurn_ != turn::PlayerWorking) ++turnsOnFloor_;
    lastTurn_ = turn;

    if (floor_ >= kFirstBossFloor) record_.reachedBoss = true;
    if ((floor_ == kFirstBossFloor && turn == turn::ChoosingMap) || floor_ > kFirstBossFloor) record_.beatBoss = true;
    return false;
}

bool RunRecorder::stalemate()
{
    if (turnsOnFloor_ < kStalemateTurns) return false;
    record_.stalemate = true;
    return true;
}

RunRecord RunRecorder::finish(const GameView& view, std::uint64_t frames)
{
    if (floor_ >= 0) record_.turnsPerFloor.push_back(turnsOnFloor_);
    turnsOnFloor_ = 0;
    floor_ = -1;
    // After a death the reset may already have run: the numbers are those of the last frame alive.
    record_.level = record_.died ? lastLevel_ : view.stats().Level;
    record_.coins = record_.died ? lastCoins_ : view.shop().Coins;
    record_.frames = frames;
    // The moves as the game counted them: the run's record once the game has ended it, else the
    // journal's run in play.
    Records* records = view.fight().services().records;
    const RunJournal* journal = view.fight().Journal ? view.fight().Journal->get<RunJournal>() : nullptr;
    const std::uint64_t before = runsRecordedBefore_.value_or(0);
    if (records && records->finishedRuns() > before)
        record_.cardsPlayed = movesOf(records->newest(records->finishedRuns() - before - 1, 1).at(0));
    else if (journal)
        record_.cardsPlayed = movesOf(journal->Current);
    return record_;
}

}  // namespace mh::sim
