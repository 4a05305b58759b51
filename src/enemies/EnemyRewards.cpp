#include "enemies/EnemyRewards.h"

#include "content/KindLibrary.h"
#include "enemies/EnemyTurn.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "scene/SceneTree.h"
#include "state/AttackScript.h"
#include "state/BasicItemScript.h"
#include "state/EnemyStats.h"
#include "state/FightManager.h"
#include "state/InventoryManager.h"
#include "state/InventoryShine.h"
#include "state/PlayerStats.h"
#include "state/ShopManager.h"
#include "state/StatsManagerScript.h"

#include <string>

namespace mh {

namespace {

// Everything a death pays into, reached from the player node.
struct Purse {
    EnemyStats& card;
    FightManager& fight;
    PlayerStats& player;
    AttackScript& attack;
    InventoryManager* inventory;

    int roll(int from, int to) const { return card.services().random->range(from, to + 1); }
};

void announce(const Purse& p, std::string message, std::string item)
{
    // The notice does all its work at once, so the dying card may start it itself.
    p.card.startSequence(PlayerStats::Loot(&p.card.tree(), std::move(message), std::move(item)));
    shineInventoryButton(p.fight.node());
}

const std::string kFound = "Item Found:           ";

// Too small a share of coins on an easy floor is no find at all.
void findCoins(const Purse& p, const Roll& roll)
{
    const int c = truncateToInt(static_cast<float>(p.roll(roll.from, roll.to)) * p.fight.FloorDifficulty);
    if (c < 1) return;
    if (auto* shop = p.fight.Shop ? p.fight.Shop->get<ShopManager>() : nullptr) shop->Coins += c;
    announce(p, kFound + std::to_string(c) + " Coins", "Coins");
}

// The notice tells what was found even when the quiver was already full.
void findBolts(const Purse& p, const Roll& roll)
{
    const int b = truncateToInt(p.fight.FloorDifficulty * static_cast<float>(p.roll(roll.from, roll.to)));
    p.attack.Bolts += b;
    if (p.attack.Bolts > p.attack.MaxBolts) p.attack.Bolts = p.attack.MaxBolts;
    announce(p, kFound + std::to_string(b) + " Bolts", "Bolts");
}

// The item's slot on the item page is named by its id. The notice names the item as its record
// does; `id` is also the notice's picture.
void findItem(const Purse& p, const KindLibrary& kinds, const std::string& id)
{
    const ItemKind* kind = kinds.item(id);
    Node* page = p.inventory ? p.inventory->ItemInventory.get() : nullptr;
    Node* holder = page ? page->child(id) : nullptr;
    Node* item = holder ? holder->child("Item") : nullptr;
    if (auto* stack = item ? item->get<BasicItemScript>() : nullptr) {
        stack->Amount += 1;
        if (stack->Amount > stack->MaxAmount) stack->Amount = stack->MaxAmount;
    }
    announce(p, kFound + (kind ? kind->name : id), id);
}

// One draw decides whether anything is found, a second which row of the table.
void findLoot(const Purse& p)
{
    const KindLibrary* kinds = p.card.services().kinds;
    if (!kinds || kinds->loot().rows.empty()) return;
    const LootTable& table = kinds->loot();
    if (p.roll(1, table.oneIn) != table.oneIn) return;
    const LootRow* row = table.drawn(p.roll(1, table.draws()));
    if (!row) return;
    switch (row->find) {
    case LootFind::Coins: findCoins(p, row->roll); break;
    case LootFind::Bolts: findBolts(p, row->roll); break;
    case LootFind::Item: findItem(p, *kinds, row->item); break;
    }
}

// At most one level per death; what is left over counts toward the next one.
void gainExperience(const Purse& p)
{
    PlayerStats& player = p.player;
    player.Experience += p.fight.FloorDifficulty * static_cast<float>(p.card.BaseXP);
    const float threshold = static_cast<float>(player.Level * 20 + 30);
    if (player.Experience < threshold) return;
    p.card.startSequence(PlayerStats::LevelUp(&p.card.tree()));
    player.Experience -= threshold;
    player.Level += 1;
    Node* statsPage = p.inventory ? p.inventory->Stats.get() : nullptr;
    if (auto* stats = statsPage ? statsPage->get<StatsManagerScript>() : nullptr) stats->SP += 1;
}

}  // namespace

void giveRewards(EnemyStats& card)
{
    Node* row = card.node()->parent();
    Node* playerNode = row ? row->parent() : nullptr;
    auto* fight = playerNode ? playerNode->get<FightManager>() : nullptr;
    auto* player = playerNode ? playerNode->get<PlayerStats>() : nullptr;
    auto* attack = playerNode ? playerNode->get<AttackScript>() : nullptr;
    if (!fight || !player || !attack) return;
    InventoryManager* inventory = player->Inventory ? player->Inventory->get<InventoryManager>() : nullptr;
    const Purse purse{card, *fight, *player, *attack, inventory};
    findLoot(purse);
    gainExperience(purse);
}

}  // namespace mh
