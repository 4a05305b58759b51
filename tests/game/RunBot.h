#pragma once

#include "FightFixture.h"

#include "state/BasicItemScript.h"
#include "state/ShopManager.h"
#include "state/StatsManagerScript.h"

#include "run/PathwayScript.h"

#include <algorithm>
#include <string>
#include <vector>

namespace mh::test {

// Plays the real game scene the way a person does, by pressing buttons only: shoots while it has
// shots, plays an affordable card on the weakest enemy, waits when it cannot, leaves the shop,
// closes adverts and takes the easiest door. It reads the game's numbers but never writes them.
// A careful bot also drinks health potions when low, spends its stat points and shops.
class Bot {
public:
    explicit Bot(Fight& game) : game_(game) {}

    bool fighting = true;  // false: only wait, and let the enemies win
    bool careful = false;
    int doorsTaken = 0;

    // One decision, then the frames it takes to show its effect.
    void step()
    {
        if (Node* advert = game_.root()->child("Advertisement")) return game_.tap(advert->child("Close"));
        if (game_.node("Shop")->activeSelf()) return careful ? shop() : game_.tap("Shop/MiniInventory/Leave");
        const std::string& turn = game_.fm().CurrentTurn;
        if (turn == "ChoosingMap" && game_.node("Map")->activeSelf()) return chooseDoor();
        if (turn != "Player" || game_.fm().Spawning) return game_.frames(1);

        std::vector<Node*> foes = Fight::living(game_.row());
        if (foes.empty() || !fighting) return waitTurn();
        if (careful && looksAfterItself()) return;
        // A frame passes between the two presses; the target may be gone by then.
        NodeRef weakest = *std::min_element(foes.begin(), foes.end(), [](Node* a, Node* b) {
            return a->get<EnemyStats>()->Health < b->get<EnemyStats>()->Health;
        });
        if (game_.attack().BoltsShoot > 0 && game_.attack().Bolts > 0) {
            game_.tap("Player/HUD/Crossbow");
            if (weakest) game_.tap(weakest.get());
            return;
        }
        if (Node* card = pickCard()) {
            game_.tap(card);
            if (weakest) game_.tap(weakest.get());
            return game_.frames(1);
        }
        waitTurn();
    }

private:
    void waitTurn()
    {
        game_.tap("Player/HUD/Willpower/Card");
        game_.frames(1);
    }

    void chooseDoor()
    {
        game_.frames(1);  // the doors roll their difficulty when they first show
        Node* easiest = nullptr;
        for (Node* door : Fight::living(game_.node("Map"))) {
            auto* path = door->get<PathwayScript>();
            if (path && (!easiest || path->Difficulty < easiest->get<PathwayScript>()->Difficulty)) easiest = door;
        }
        if (!easiest) return;
        game_.tap(easiest);
        ++doorsTaken;
    }

    BasicItemScript& item(const std::string& slot)
    {
        return *game_.node("Inventory/ItemInventory/" + slot + "/Item")->get<BasicItemScript>();
    }
    int coins() { return game_.node("Shop")->get<ShopManager>()->Coins; }

    // A stat point goes on health first, then shield, will power and the quiver; a potion is drunk
    // below 40 % health. True when it did one of these.
    bool looksAfterItself()
    {
        PlayerStats& me = game_.stats();
        auto* page = game_.node("Inventory/Stats")->get<StatsManagerScript>();
        const char* row = me.MaxHealth < 20 ? "MaxHealth" : me.MaxShield <= 5 ? "MaxShield"
                        : me.MaxWillpower < 50 ? "MaxWillpower" : game_.attack().MaxBolts < 20 ? "QuiverSize" : nullptr;
        if (page->SP > 0 && row) {
            game_.tap("Player/HUD/OpenInventory");
            game_.tap("Inventory/Main/StatsCard");
            game_.tap(std::string("Inventory/Stats/Upgrade/") + row + "/Level");
            game_.tap("Inventory/Stats/Exit");
            game_.tap("Inventory/Main/Exit");
            return true;
        }
        if (me.Health * 5 < me.MaxHealth * 2 && item("HealthPotion").Amount > 0) {
            game_.tap("Player/HUD/OpenInventory");
            game_.tap("Inventory/Main/ItemInventoryCard");
            game_.tap("Inventory/ItemInventory/HealthPotion");
            game_.tap("Inventory/ItemInventory/Exit");
            game_.tap("Inventory/Main/Exit");
            return true;
        }
        return false;
    }

    // A meal when hurt, then potions and bolts while the coins last, then out.
    void shop()
    {
        PlayerStats& me = game_.stats();
        const char* good = nullptr;
        if (me.Health < me.MaxHealth && coins() >= 1) good = "Meal";
        else if (item("HealthPotion").Amount < item("HealthPotion").MaxAmount && coins() >= 2) good = "HealthPotion";
        else if (game_.attack().MaxBolts - game_.attack().Bolts >= 5 && coins() >= 5) good = "BulkBolts";
        int before = coins();
        if (good) game_.tap(std::string("Shop/Background/Shop/") + good);
        if (!good || coins() == before) game_.tap("Shop/MiniInventory/Leave");
    }

    // Heals when low, shields when bare, else the dearest blow it can pay for.
    Node* pickCard()
    {
        PlayerStats& me = game_.stats();
        Node* best = nullptr;
        int bestCost = -1;
        for (Node* card : Fight::living(game_.hand())) {
            auto* use = card->get<UseActionCard>();
            if (!use || use->Willpower > me.Willpower) continue;
            const std::string& name = card->name();
            if (name == "Heal" && me.Health <= me.MaxHealth / 2) return card;
            if (name == "Defend" && me.Shield == 0 && me.MaxShield > 0) return card;
            if (name == "Heal" || name == "Defend") continue;
            if (use->Willpower > bestCost) {
                best = card;
                bestCost = use->Willpower;
            }
        }
        if (best) return best;
        // No blow in hand: a Defend or Heal that takes effect brings a new card, where waiting on a
        // rat that only waits would never end.
        for (Node* card : Fight::living(game_.hand())) {
            auto* use = card->get<UseActionCard>();
            if (!use || use->Willpower > me.Willpower) continue;
            if ((card->name() == "Defend" && me.Shield < me.MaxShield) || (card->name() == "Heal" && me.Health < me.MaxHealth))
                return card;
        }
        return nullptr;
    }

    Fight& game_;
};

}  // namespace mh::test
