/*
 * Gives the bots their picture of the game. The constructor finds the player, panels and pages
 * once and throws SceneError when a required one is absent, so the later calls can use them
 * without checking again. Lists such as the hand, the enemies and the doors are built from the
 * child nodes on each call, so they show the state of that moment and go stale as the game moves
 * on.
 */
#include "sim/GameView.h"

#include "content/KindLibrary.h"
#include "platform/Services.h"
#include "state/AttackScript.h"
#include "state/BasicItemScript.h"
#include "state/EnemyStats.h"
#include "state/FightManager.h"
#include "state/InventoryManager.h"
#include "state/PlayerStats.h"
#include "state/ShopManager.h"
#include "state/StatsManagerScript.h"
#include "state/UseActionCard.h"
#include "run/PathwayScript.h"
#include "scene/SceneFile.h"
#include "scene/SceneTree.h"

#include <cmath>

namespace mh::sim {

namespace {

// The null test matters for the settings panel, the one panel the constructor does not insist on;
// without it that panel simply counts as hidden.
bool shownSelf(const NodeRef& n) { return n && n->activeInHierarchy(); }

}  // namespace

GameView::GameView(SceneTree& tree) : tree_(tree)
{
    Node* player = tree.findWithTag("Player");
    if (!player || !player->get<FightManager>() || !player->get<PlayerStats>() || !player->get<AttackScript>())
        throw SceneError("the scene has no player node with FightManager, PlayerStats and AttackScript");
    player_ = player;
    auto& fight = *player->get<FightManager>();
    auto& stats = *player->get<PlayerStats>();
    // The node set on the fight manager wins; a player child named "Enemies" is the fallback.
    enemies_ = fight.Enemies ? fight.Enemies.get() : player->child("Enemies");
    hand_ = findPath(player, "HUD/ActionCards");
    map_ = fight.Map;
    shopPanel_ = fight.Shop;
    inventory_ = stats.Inventory;
    settings_ = stats.Settings;
    auto* inventory = inventory_ ? inventory_->get<InventoryManager>() : nullptr;
    // The order guards the pointers: each is tested before something is read through it. A missing
    // inventory panel shows up here too, as a null manager.
    if (!enemies_ || !hand_ || !map_ || !shopPanel_ || !shopPanel_->get<ShopManager>() || !inventory ||
        !inventory->ItemInventory || !inventory->Stats || !inventory->Stats->get<StatsManagerScript>())
        throw SceneError("the game scene lacks the enemy row, the hand, the map, the shop or the inventory pages");
    itemPage_ = inventory->ItemInventory;
    fight_ = &fight;
    stats_ = &stats;
    attack_ = player->get<AttackScript>();
    shop_ = shopPanel_->get<ShopManager>();
    statsPage_ = inventory->Stats;
}

Node* GameView::root() const { return tree_.root(); }
StatsManagerScript& GameView::statsPage() const { return *statsPage_->get<StatsManagerScript>(); }
const std::string& GameView::turn() const { return fight().CurrentTurn; }

std::vector<GameView::Card> GameView::hand() const
{
    std::vector<Card> cards;
    for (std::size_t i = 0; hand_ && i < hand_->childCount(); ++i) {
        Node* n = hand_->child(i);
        auto* use = n->get<UseActionCard>();
        // A card marked for destruction can still be among the children, and listing it would let
        // a bot choose a card that is on its way out.
        if (!use || n->destroyRequested()) continue;
        const KindLibrary* kinds = tree_.services().kinds;
        // Without a kind library the kind is null, and Bot::playable() refuses such a card.
        cards.push_back({n, kinds ? kinds->card(use->Kind) : nullptr, use->Willpower, use->SuperCharged});
    }
    return cards;
}

std::vector<GameView::Enemy> GameView::enemies() const
{
    std::vector<Enemy> row;
    for (std::size_t i = 0; enemies_ && i < enemies_->childCount(); ++i) {
        Node* n = enemies_->child(i);
        auto* e = n->get<EnemyStats>();
        // The fallen are left out by health as well, since their nodes may not be marked for
        // destruction yet. The last value stored below is the child position, not the place in
        // this row: if child 0 has fallen, child 1 comes first in the row but keeps 1.
        if (!e || n->destroyRequested() || e->Health < 1) continue;
        const EnemyKind* kind = tree_.services().kinds ? tree_.services().kinds->enemy(e->Kind) : nullptr;
        row.push_back({n, e->Kind, e->Health, e->Poisoned, e->FireResistance, e->WindResistance, e->Boss,
                       kind && kind->feedsOnPoison, i});
    }
    return row;
}

std::vector<GameView::Door> GameView::doors() const
{
    std::vector<Door> found;
    if (!mapShown()) return found;
    for (std::size_t i = 0; i < map_->childCount(); ++i) {
        Node* n = map_->child(i);
        if (!n->button() || !n->activeSelf()) continue;
        auto* door = n->get<PathwayScript>();
        // A door rolls its difficulty when it starts; until then it cannot be judged.
        if (!door || !door->started() || n->destroyRequested()) return {};
        // Doors are numbered by their place in this list, skipping hidden children and those
        // without a button, because Bot::act() uses the chosen number as an index into it.
        found.push_back({n, door->Difficulty, found.size()});
    }
    return found;
}

std::vector<GameView::Item> GameView::items() const
{
    std::vector<Item> found;
    for (std::size_t i = 0; i < itemPage_->childCount(); ++i) {
        Node* slot = itemPage_->child(i);
        Node* item = slot->child("Item");
        auto* counter = item ? item->get<BasicItemScript>() : nullptr;
        if (!counter) continue;
        // The slot's node name serves as the item's id in the kind library.
        const ItemKind* kind = tree_.services().kinds ? tree_.services().kinds->item(slot->name()) : nullptr;
        // Amounts are cut to whole items, so 0.5 reads as 0 and counts as none carried.
        found.push_back({slot, kind, static_cast<int>(std::trunc(counter->Amount)),
                         static_cast<int>(std::trunc(counter->MaxAmount))});
    }
    return found;
}

// Returns the first match, as a pointer into the caller's list, which must outlive it. Items of
// unknown kind are passed over.
const GameView::Item* GameView::item(const std::vector<Item>& items, ItemEffect effect) const
{
    for (const Item& i : items)
        if (i.kind && i.kind->effect == effect) return &i;
    return nullptr;
}

bool GameView::mapShown() const { return shownSelf(map_); }
bool GameView::shopShown() const { return shownSelf(shopPanel_); }
bool GameView::inventoryShown() const { return shownSelf(inventory_); }
bool GameView::settingsShown() const { return shownSelf(settings_); }
// Being in the tree is enough here; unlike the panels above, an advert is not tested for being
// active.
bool GameView::advertShown() const { return root() && root()->child("Advertisement"); }

// Looked up from the root on each call, so a path queued frames ago finds the node that is there
// now.
Node* GameView::node(const std::string& path) const { return findPath(root(), path); }

}  // namespace mh::sim
