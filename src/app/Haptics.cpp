/*
 * Compares the player's health and death panel with the values kept from the last frame and turns
 * a change for the worse into a buzz length.
 */
#include "app/Haptics.h"

#include "platform/Preferences.h"
#include "platform/Services.h"
#include "scene/SceneTree.h"
#include "state/FightManager.h"
#include "state/PlayerStats.h"

namespace mh {

namespace {
constexpr int kHit = 40;     // ms
constexpr int kDeath = 250;  // ms
}  // namespace

int Haptics::watch(SceneTree& tree)
{
    Node* player = tree.findWithTag("Player");
    const auto* stats = player ? player->get<PlayerStats>() : nullptr;
    const auto* fight = player ? player->get<FightManager>() : nullptr;
    if (!stats || !fight) {
        player_ = {};
        return 0;
    }
    const bool dead = fight->DeathPanel && fight->DeathPanel->activeSelf();
    int buzz = 0;
    // A player node not seen in the last call has nothing to compare with, so it gives 0.
    if (player_ == player) {
        // Death is tested first: a killing blow gives 250 ms, not 40.
        if (dead && !dead_) buzz = kDeath;
        else if (stats->Health < health_) buzz = kHit;
    }
    player_ = player;
    health_ = stats->Health;
    dead_ = dead;
    // Checked last, so the kept values stay current while vibration is off.
    const Preferences* prefs = tree.services().prefs;
    return prefs && prefs->getInt(kVibrationOffKey) == 1 ? 0 : buzz;
}

bool Haptics::fightWaits(SceneTree& tree)
{
    Node* player = tree.findWithTag("Player");
    const auto* fight = player ? player->get<FightManager>() : nullptr;
    return fight && fight->CurrentTurn == "Player";
}

}  // namespace mh
