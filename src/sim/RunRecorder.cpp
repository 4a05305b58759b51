#include "sim/RunRecorder.h"

#include "enemies/EnemyStats.h"
#include "inventory/ShopManager.h"
#include "player/PlayerStats.h"
#include "scene/Node.h"
#include "sim/GameView.h"

#include <algorithm>
#include <array>
#include <utility>

namespace mh::sim {

namespace {

// How each played card, shot and wait announces itself in the feed.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kPlayedLines = {{
    {"Slash damages ", "Slash"},
    {"Bash damages ", "Bash"},
    {"Fireball damages ", "Fireball"},
    {"Poison Stab damages ", "Poison Stab"},
    {"Whirlwind damages ", "Whirlwind"},
    {"Healed ", "Heal"},
    {"Shielded from ", "Defend"},
    {"Your crossbow deals ", "Crossbow"},
    {"You've waited ", "Wait"},
}};

}  // namespace

void RunRecorder::feedLine(const std::string& line)
{
    for (const auto& [prefix, card] : kPlayedLines) {
        if (line.rfind(prefix, 0) == 0) {
            ++record_.cardsPlayed[std::string(card)];
            return;
        }
    }
    if (line.rfind("You withered away", 0) == 0 || line.rfind("You've been weakened", 0) == 0)
        lastStatusTick_ = "Poison";
    else if (line.rfind("You burnt", 0) == 0 || line.rfind("Your armor burnt", 0) == 0)
        lastStatusTick_ = "Fire";
}

bool RunRecorder::afterFrame(const GameView& view)
{
    const PlayerStats& p = view.stats();
    if (p.FloorCount != floor_) {
        if (floor_ >= 0) record_.turnsPerFloor.push_back(turnsOnFloor_);
        turnsOnFloor_ = 0;
        floor_ = p.FloorCount;
        record_.floors = std::max(record_.floors, floor_);
    }
    const std::string& turn = view.turn();
    if (turn == "PlayerWorking" && lastTurn_ != "PlayerWorking") ++turnsOnFloor_;
    if (turn.size() == 6 && turn.rfind("Enemy", 0) == 0) {
        std::size_t k = static_cast<std::size_t>(turn[5] - '1');
        if (k < view.enemyRow()->childCount())
            if (auto* e = view.enemyRow()->child(k)->get<EnemyStats>()) actingKind_ = e->displayName();
    }
    if (turn == "CheckingDamage") actingKind_.clear();
    lastTurn_ = turn;

    if (floor_ >= kFirstBossFloor) record_.reachedBoss = true;
    if ((floor_ == kFirstBossFloor && turn == "ChoosingMap") || floor_ > kFirstBossFloor) record_.beatBoss = true;

    if (p.Health >= 1) return false;
    record_.died = true;
    record_.killer = !actingKind_.empty() ? actingKind_ : !lastStatusTick_.empty() ? lastStatusTick_ : "Unknown";
    return true;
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
    record_.level = view.stats().Level;
    record_.coins = view.shop().Coins;
    record_.frames = frames;
    return record_;
}

}  // namespace mh::sim
