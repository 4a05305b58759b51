#include "state/SaveScript.h"

#include "content/KindLibrary.h"
#include "state/EnemyCardFace.h"
#include "state/EnemyStats.h"
#include "state/BasicItemScript.h"
#include "state/InventoryManager.h"
#include "state/ShopManager.h"
#include "state/StatsManagerScript.h"
#include "platform/Preferences.h"
#include "platform/Printable.h"
#include "platform/Records.h"
#include "platform/Services.h"
#include "save/RunSchema.h"
#include "scene/BehaviourRegistry.h"
#include "scene/SceneFile.h"
#include "scene/SceneTree.h"
#include "scene/Templates.h"
#include "state/AttackScript.h"
#include "state/FightManager.h"
#include "state/PlayerStats.h"
#include "state/StoreBounds.h"
#include "state/StoreKeys.h"
#include "state/TurnStates.h"
#include "state/UseActionCard.h"

#include <algorithm>
#include <iostream>
#include <vector>

namespace mh {

MH_REGISTER_BEHAVIOUR(SaveScript)

namespace keys = storekeys;
using storebounds::Number;
using storebounds::readInt;

namespace {

// Everything the saved run is read from and written to, found from the player node.
struct RunNodes : RunParts {
    Node* player = nullptr;
    Node* enemies = nullptr;
    Node* cards = nullptr;
    Node* itemPage = nullptr;

    static RunNodes find(SceneTree& tree)
    {
        RunNodes r;
        r.player = tree.findWithTag("Player");
        if (!r.player) throw SceneError("saved run: no node is tagged 'Player'");
        r.fight = r.player->get<FightManager>();
        r.stats = r.player->get<PlayerStats>();
        r.attack = r.player->get<AttackScript>();
        r.enemies = r.player->child("Enemies");
        Node* hud = r.player->child("HUD");
        r.cards = hud ? hud->child("ActionCards") : nullptr;
        auto* inventory = r.stats && r.stats->Inventory ? r.stats->Inventory->get<InventoryManager>() : nullptr;
        r.itemPage = inventory ? inventory->ItemInventory.get() : nullptr;
        auto* panel = r.itemPage && r.itemPage->parent() ? r.itemPage->parent()->get<InventoryManager>() : nullptr;
        r.statsPage = panel && panel->Stats ? panel->Stats->get<StatsManagerScript>() : nullptr;
        r.shop = r.fight && r.fight->Shop ? r.fight->Shop->get<ShopManager>() : nullptr;
        if (!r.fight || !r.stats || !r.attack || !r.enemies || !r.cards || !r.itemPage || !r.statsPage || !r.shop)
            throw SceneError("saved run: the player node '" + r.player->path() +
                             "' lacks a part of the run (fight, stats, hand, enemy row, items, stats page or shop)");
        return r;
    }
};

// A node whose destruction is pending is already gone for the run: a card replaced in this frame
// or an enemy that died in it must not be saved in place of what replaced it.
std::vector<Node*> liveChildren(Node* parent)
{
    std::vector<Node*> live;
    live.reserve(parent->childCount());
    for (std::size_t i = 0; i < parent->childCount(); ++i)
        if (!parent->child(i)->destroyRequested()) live.push_back(parent->child(i));
    return live;
}

std::string labelText(Node* holder, const char* child)
{
    Node* label = holder->child(child);
    return label && label->text() ? label->text()->text : std::string();
}

// Item slots are every child of the item page but its "Exit" button, keyed by child index.
template <typename F>
void forEachItem(Node* itemPage, F&& f)
{
    for (std::size_t i = 0; i < itemPage->childCount(); ++i) {
        Node* slot = itemPage->child(i);
        if (slot->name() == "Exit") continue;
        Node* item = slot->child("Item");
        if (auto* counter = item ? item->get<BasicItemScript>() : nullptr) f(static_cast<int>(i), *counter);
    }
}

// The enemy saved at place `i`, or none where the place is free or its enemy cannot be made: a
// kind with no record, or a template that does not load, said in one line as play says it.
std::unique_ptr<Node> savedEnemy(Preferences& prefs, const Services& services, int i)
{
    const std::string name = prefs.getString(keys::enemy(i));
    if (name == keys::NoEnemy) return nullptr;
    const EnemyKind* kind = services.kinds->enemy(name);
    if (!kind) {
        std::cerr << "murkhollow: saved run: no enemy kind '" << printable(name) << "' under " << keys::enemy(i)
                  << " (there is no record of it in kinds/enemies/); that enemy is left out\n";
        return nullptr;
    }
    try {
        auto card = services.templates->instantiate(kind->look);
        dressEnemyCard(*card, *kind);
        return card;
    } catch (const SceneError& e) {
        std::cerr << "murkhollow: saved run: " << e.what() << "; that enemy is left out\n";
        return nullptr;
    }
}

// Why the saved card `name` cannot be dealt, or empty when it can: there is no card of that name,
// or its file does not load (said with the file and the fault, as for an enemy).
std::string actionCardProblem(const Services& services, const std::string& name)
{
    const CardKind* kind = services.kinds->card(name);
    if (!kind) return "no action card '" + printable(name) + "'";
    if (services.templates->find(kind->look)) return {};
    return services.templates->loadFault(kind->look);
}

void restoreEnemies(const RunNodes& run, Preferences& prefs, const Services& services)
{
    std::vector<std::unique_ptr<Node>> places;
    int lastPlace = -1;
    for (int i = 0; i < keys::EnemyPlaces; ++i) {
        places.push_back(savedEnemy(prefs, services, i));
        if (places.back()) lastPlace = i;
    }
    // The row is placed as it was dealt: by the stored count. A count too small for the places that
    // come back (a hand-edited save) is widened to fit them rather than read past the placement
    // table; a place that is left out does not widen it.
    int rowSize = std::clamp(std::max(prefs.getInt(keys::EnemyCount), lastPlace + 1), 1, keys::EnemyPlaces);

    for (int i = 0; i <= lastPlace; ++i) {
        auto& place = places[static_cast<std::size_t>(i)];
        if (!place) continue;
        Node* enemy = run.enemies->addChild(std::move(place));
        if (auto* stats = enemy->get<EnemyStats>()) restoreEnemyNumbers(prefs, i, *stats);
        // A boss comes back placed like a lone ordinary enemy: only the count and the place are saved.
        auto [x0, x1] = enemyRowSpan(rowSize, i);
        enemy->rect.setAnchors({x0, 0.4f}, {x1, 0.6f});
    }
}

void restoreRun(SceneTree& tree)
{
    RunNodes run = RunNodes::find(tree);
    Preferences& prefs = *tree.services().prefs;

    restoreRunNumbers(prefs, run);
    if (Node* label = run.player->child("Highscore"); label && label->text())
        label->text()->text = "Highscore: " + std::to_string(prefs.getInt(keys::Highscore));

    restoreEnemies(run, prefs, tree.services());

    forEachItem(run.itemPage, [&](int i, BasicItemScript& item) {
        item.Amount = static_cast<float>(readInt(prefs, keys::item(i), Number));
    });

    run.fight->CurrentTurn = turn::Player;
    run.fight->TurnInPlay = false;
}

}  // namespace

void SaveScript::onQuit()
{
    // The saved run never reaches the disk before the finished run it follows (GameSession).
    if (Records* records = services().records; records && records->holdsFinishedRun() && !records->flush()) return;
    if (auto* prefs = services().prefs) prefs->flush();
}

void SaveScript::SaveGame(SceneTree* tree)
{
    RunNodes run = RunNodes::find(*tree);
    Preferences& prefs = *tree->services().prefs;
    std::vector<Node*> enemies = liveChildren(run.enemies);

    prefs.setInt(keys::SaveData, 1);
    for (int i = 0; i < keys::EnemyPlaces; ++i) prefs.setString(keys::enemy(i), keys::NoEnemy);

    prefs.setInt(keys::EnemyCount, static_cast<int>(enemies.size()));
    saveRunNumbers(prefs, run);

    for (int i = 0; i < static_cast<int>(enemies.size()) && i < keys::EnemyPlaces; ++i) {
        Node* enemy = enemies[static_cast<std::size_t>(i)];
        auto* stats = enemy->get<EnemyStats>();
        prefs.setString(keys::enemy(i), stats ? stats->Kind : std::string());
        saveEnemyNumbers(prefs, i, stats);
    }

    std::vector<Node*> cards = liveChildren(run.cards);
    for (int i = 0; i < keys::CardSlots && i < static_cast<int>(cards.size()); ++i) {
        Node* card = cards[static_cast<std::size_t>(i)];
        prefs.setString(keys::card(i), labelText(card, "RealName"));
        auto* use = card->get<UseActionCard>();
        prefs.setInt(keys::cardFloors(i), use ? use->TurnsHeld : 0);
    }

    forEachItem(run.itemPage, [&](int i, const BasicItemScript& item) {
        prefs.setInt(keys::item(i), static_cast<int>(item.Amount));
    });
}

Sequence SaveScript::LoadGame(SceneTree* tree)
{
    restoreRun(*tree);
    co_await seconds(1);

    // The run was saved on a shop floor: the shop was open, so it opens again.
    Node* player = tree->findWithTag("Player");
    auto* stats = player ? player->get<PlayerStats>() : nullptr;
    auto* fight = player ? player->get<FightManager>() : nullptr;
    if (stats && fight && fight->Shop && stats->FloorCount % 10 == 0 && stats->FloorCount != 0)
        fight->Shop->setActive(true);
}

void SaveScript::ResumeRun(FightManager& fight)
{
    SceneTree& tree = fight.tree();
    fight.startSequence(LoadGame(&tree));

    RunNodes run = RunNodes::find(tree);
    Preferences& prefs = *tree.services().prefs;
    // Taken before any is replaced: a replaced card keeps its place among its siblings until the
    // end of the frame, so the slots cannot be found again by index meanwhile.
    const std::vector<Node*> live = liveChildren(run.cards);
    std::vector<NodeRef> slots(live.begin(), live.end());

    for (int i = keys::CardSlots - 1; i >= 0; --i) {
        if (i >= static_cast<int>(slots.size()) || !slots[static_cast<std::size_t>(i)]) continue;
        std::string name = prefs.getString(keys::card(i));
        if (const std::string problem = actionCardProblem(tree.services(), name); !problem.empty()) {
            std::cerr << "murkhollow: saved run: " << problem << " under " << keys::card(i)
                      << "; a new card is drawn in its place\n";
            name = "None";
        }
        Node* card = run.attack->NewCard(name, slots[static_cast<std::size_t>(i)].get());
        auto* use = card ? card->get<UseActionCard>() : nullptr;
        if (!use) continue;
        use->TurnsHeld = readInt(prefs, keys::cardFloors(i), Number);
        if (use->TurnsHeld > 6) use->SuperCharge();
    }
}

}  // namespace mh
