#pragma once

#include "scene/NodeRef.h"

#include <string>
#include <vector>

namespace mh {

struct CardKind;
struct ItemKind;
enum class ItemEffect;
class SceneTree;
class Node;
class FightManager;
class PlayerStats;
class AttackScript;
class ShopManager;
class StatsManagerScript;

namespace sim {

// What a player sees of the game scene, read without changing anything: the numbers on the HUD,
// the cards in hand, the enemies, the doors and the open panels. Bots decide from this alone.
class GameView {
public:
    struct Card {
        Node* node = nullptr;
        const CardKind* kind = nullptr;  // none for a card of no known kind
        int cost = 0;
        bool superCharged = false;
    };
    struct Enemy {
        Node* node = nullptr;
        std::string kind;  // the id of its record
        int health = 0;
        int poisoned = 0;
        int fireResistance = 100;
        int windResistance = 100;
        bool boss = false;
        bool feedsOnPoison = false;  // its record says it turns poison into health
        std::size_t place = 0;       // child index in the row
    };
    struct Door {
        Node* node = nullptr;
        float difficulty = 1;
        std::size_t index = 0;  // order on the map, the key that takes it
    };
    struct Item {
        Node* slot = nullptr;            // the button in the item page
        const ItemKind* kind = nullptr;  // none for an item of no known kind
        int amount = 0;
        int most = 0;
    };

    // Throws SceneError when the tree is not the game scene.
    explicit GameView(SceneTree& tree);

    Node* root() const;
    Node* player() const { return player_.get(); }
    FightManager& fight() const { return *fight_; }
    PlayerStats& stats() const { return *stats_; }
    AttackScript& attack() const { return *attack_; }
    ShopManager& shop() const { return *shop_; }
    StatsManagerScript& statsPage() const;

    const std::string& turn() const;
    std::vector<Card> hand() const;
    std::vector<Enemy> enemies() const;  // the living row, in turn order
    // Doors whose difficulty has been rolled, in map order; empty while the map is hidden.
    std::vector<Door> doors() const;
    std::vector<Item> items() const;
    // The first item that does `effect`; none when the page has no such item.
    const Item* item(const std::vector<Item>& items, ItemEffect effect) const;

    bool mapShown() const;
    bool shopShown() const;
    bool inventoryShown() const;
    bool settingsShown() const;
    bool advertShown() const;

    // Pages and buttons by their place in the scene.
    Node* node(const std::string& path) const;
    Node* enemyRow() const { return enemies_.get(); }
    Node* handSlots() const { return hand_.get(); }
    Node* itemPage() const { return itemPage_.get(); }
    Node* inventoryPanel() const { return inventory_.get(); }
    Node* shopPanel() const { return shopPanel_.get(); }
    Node* settingsPanel() const { return settings_.get(); }

private:
    SceneTree& tree_;
    NodeRef player_;
    // The player node's behaviours live as long as the scene; looked up once, read every frame.
    FightManager* fight_ = nullptr;
    PlayerStats* stats_ = nullptr;
    AttackScript* attack_ = nullptr;
    ShopManager* shop_ = nullptr;
    NodeRef enemies_;
    NodeRef hand_;
    NodeRef map_;
    NodeRef shopPanel_;
    NodeRef inventory_;
    NodeRef itemPage_;
    NodeRef statsPage_;
    NodeRef settings_;
};

}  // namespace sim
}  // namespace mh
