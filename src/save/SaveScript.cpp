#include "save/SaveScript.h"

#include "enemies/EnemyStats.h"
#include "platform/Preferences.h"
#include "platform/Services.h"
#include "player/AttackScript.h"
#include "player/PlayerStats.h"
#include "player/UseActionCard.h"
#include "run/FightManager.h"
#include "scene/BehaviourRegistry.h"
#include "scene/SceneTree.h"

#include <vector>

namespace mh {

MH_REGISTER_BEHAVIOUR(SaveScript)

void SaveScript::onQuit()
{
    if (auto* prefs = services().prefs) prefs->flush();
}

namespace {
std::string labelOf(const Node* node, const char* child)
{
    Node* label = node->child(child);
    return label && label->text() ? label->text()->text : std::string();
}

// A card replaced or an enemy removed this frame is still a child until the frame ends; the run
// is saved as it will stand after that.
std::vector<Node*> staying(const Node* parent)
{
    std::vector<Node*> out;
    for (std::size_t i = 0; parent && i < parent->childCount(); ++i)
        if (!parent->child(i)->destroyRequested()) out.push_back(parent->child(i));
    return out;
}
}  // namespace

// The fight's part of the run. The marker that a saved run exists is written together with the
// code that restores one, so that a half-written run is never mistaken for a whole one.
void SaveScript::SaveGame(SceneTree* tree)
{
    Node* player = tree ? tree->findWithTag("Player") : nullptr;
    Preferences* prefs = tree ? tree->services().prefs : nullptr;
    auto* fight = player ? player->get<FightManager>() : nullptr;
    auto* stats = player ? player->get<PlayerStats>() : nullptr;
    auto* attack = player ? player->get<AttackScript>() : nullptr;
    if (!prefs || !fight || !stats || !attack) return;
    const std::vector<Node*> enemies = staying(player->child("Enemies"));
    const std::vector<Node*> cards = staying(findPath(player, "HUD/ActionCards"));

    for (int i = 0; i < 4; ++i) prefs->setString("Enemy" + std::to_string(i), "None");
    prefs->setInt("EnemyCount", static_cast<int>(enemies.size()));
    prefs->setInt("LastFloorOn", stats->FloorCount);
    prefs->setFloat("FloorDifficulty", fight->FloorDifficulty);
    prefs->setInt("PlayerHealth", stats->Health);
    prefs->setInt("PlayerMaxHealth", stats->MaxHealth);
    prefs->setInt("PlayerShield", stats->Shield);
    prefs->setInt("PlayerMaxShield", stats->MaxShield);
    prefs->setInt("PlayerWillpower", stats->Willpower);
    prefs->setInt("PlayerMaxWillpower", stats->MaxWillpower);
    prefs->setFloat("PlayerExperience", stats->Experience);
    prefs->setInt("PlayerLevel", stats->Level);
    prefs->setInt("PlayerFireResistance", stats->FireResistance);
    prefs->setInt("PlayerWaterResistance", stats->WaterResistance);
    prefs->setInt("PlayerPoisonResistance", stats->PoisonResistance);
    prefs->setInt("PlayerWindResistance", stats->WindResistance);
    prefs->setInt("PlayerPoisoned", stats->Poisoned);
    prefs->setInt("PlayerOnFire", stats->OnFire);
    prefs->setInt("PlayerBolts", attack->Bolts);
    prefs->setInt("PlayerMaxBolts", attack->MaxBolts);
    prefs->setInt("PlayerBoltsShoot", attack->BoltsShoot);
    for (std::size_t i = 0; i < enemies.size() && i < 4; ++i) {
        Node* enemy = enemies[i];
        auto* foe = enemy->get<EnemyStats>();
        std::string key = "Enemy" + std::to_string(i);
        prefs->setString(key, labelOf(enemy, "CardName"));
        prefs->setInt(key + "_Health", foe ? foe->Health : 0);
        prefs->setInt(key + "_Poison", foe ? foe->Poisoned : 0);
        prefs->setInt(key + "_Fire", foe ? foe->OnFire : 0);
    }
    for (std::size_t i = 0; i < cards.size() && i < 5; ++i) {
        Node* card = cards[i];
        auto* use = card->get<UseActionCard>();
        std::string key = "Card" + std::to_string(i);
        prefs->setString(key, labelOf(card, "RealName"));
        prefs->setInt(key + "Floors", use ? use->TurnsHeld : 0);
    }
}

}  // namespace mh
