#include "sim/RunRecorder.h"

#include "content/KindLibrary.h"
#include "state/AttackScript.h"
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
#include <utility>

namespace mh::sim {

RunRecorder::RunRecorder(std::uint64_t seed, const KindLibrary* kinds)
{
    record_.seed = seed;
    // How each played card, shot and wait announces itself in the feed.
    if (kinds)
        for (const CardKind& kind : kinds->cards())
            playedLines_.emplace_back(AttackScript::announcement(kind), kind.name);
    playedLines_.emplace_back("Your crossbow deals ", "Crossbow");
    playedLines_.emplace_back("You've waited ", "Wait");
}

void RunRecorder::feedLine(const std::string& line)
{
    for (const auto& [prefix, card] : playedLines_) {
        if (line.rfind(prefix, 0) == 0) {
            ++record_.cardsPlayed[card];
            return;
        }
    }
    if (line == "You withered away!") deathLine_ = "Poison";
    else if (line == "You burnt to a crisp!") deathLine_ = "Fire";
}

bool RunRecorder::afterFrame(const GameView& view)
{
    const PlayerStats& p = view.stats();
    const std::string& turn = view.turn();
    // A status tick at the start of the player's damage can kill and be reset within one frame, and
    // a death on a run's first floor deals floor 0 again: the death screen counts every death the reset saw.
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
    return record_;
}

}  // namespace mh::sim
