/*
 * Runs the inventory: it switches between the main page and its sub-pages, spends items, swaps the
 * crossbow in use and keeps the coin count, card colours and grid up to date. start() fills in
 * names, applies or creates the crossbow preferences, wires the taps and then hides the inventory.
 * Crossbow ownership lives in the preferences as 0, 1 or 2; it becomes the alpha of the card, and
 * that alpha decides whether refresh() gives the card a place in the grid.
 */
#include "state/InventoryManager.h"

#include "content/KindLibrary.h"
#include "draw/Palette.h"
#include "inventory/GridLayout.h"
#include "platform/Preferences.h"
#include "platform/Services.h"
#include "scene/BehaviourRegistry.h"
#include "scene/SceneTree.h"
#include "state/BasicItemScript.h"
#include "state/FightManager.h"
#include "state/PlayerStats.h"
#include "state/ShopManager.h"
#include "state/StoreKeys.h"

#include <string>

namespace mh {

MH_REGISTER_BEHAVIOUR(InventoryManager)

namespace {
// A crossbow's card, shown as far as it is owned (0 locked, 1 owned, 2 in use); grey enough for
// its white name to read on it.
Color crossbowCard(float owned) { return palette::withAlpha(palette::Ash, owned); }

void showPage(Node* open, Node* close)
{
    if (open) open->setActive(true);
    if (close) close->setActive(false);
}
}  // namespace

void InventoryManager::fields(FieldVisitor& v)
{
    v("Main", Main);
    v("Crossbows", Crossbows);
    v("CardInventory", CardInventory);
    v("ItemInventory", ItemInventory);
    v("Stats", Stats);
    v("PStats", PStats);
}

void InventoryManager::methods(MethodVisitor& v)
{
    v.method("OpenCrossbows", [this](const Value&) { OpenCrossbows(); });
    v.method("OpenCardInventory", [this](const Value&) { OpenCardInventory(); });
    v.method("OpenItemInventory", [this](const Value&) { OpenItemInventory(); });
    v.method("OpenStats", [this](const Value&) { OpenStats(); });
    v.method("CloseInventory", [this](const Value&) { CloseInventory(); });
    v.method("CloseCrossbows", [this](const Value&) { CloseCrossbows(); });
    v.method("CloseCardInventory", [this](const Value&) { CloseCardInventory(); });
    v.method("CloseItemInventory", [this](const Value&) { CloseItemInventory(); });
    v.method("CloseStats", [this](const Value&) { CloseStats(); });
}

// A missing node, or one without a button, is skipped, which lets start() pass the result of
// child() unchecked.
template <void (InventoryManager::*Operation)()>
void InventoryManager::bind(Node* button)
{
    if (button && button->button()) button->button()->onClick.addListener(node(), [this] { (this->*Operation)(); });
}

void InventoryManager::start()
{
    nameKinds();
    Preferences& prefs = *services().prefs;
    if (!prefs.hasKey(storekeys::SaveData)) {
        // No run has been saved yet: only the basic crossbow is owned, and it is in use.
        for (const char* key : storekeys::CrossbowKeys)
            prefs.setInt(key, std::string_view(key) == storekeys::BasicCrossbow ? 2 : 0);
    } else {
        for (const char* key : storekeys::CrossbowKeys) {
            Node* entry = Crossbows->child(key);
            if (!entry) continue;
            // The state doubles as alpha: 0 makes the card fully transparent, which refresh()
            // reads as locked, while 1 and 2 both leave it visible.
            auto state = static_cast<float>(prefs.getInt(key));
            if (entry->image()) entry->image()->color = crossbowCard(state);
            if (Node* bow = entry->child("Bow"); bow && bow->image()) bow->image()->color = palette::withAlpha(palette::Plain, state);
            // The saved choice takes the same path as a tap, which sets PStats->Crossbow and puts
            // the bow's picture on the main page and the HUD.
            if (prefs.getInt(key) == 2) SelectCrossbow(entry);
        }
    }

    bind<&InventoryManager::OpenCrossbows>(Main->child("CrossbowCard"));
    bind<&InventoryManager::OpenCardInventory>(Main->child("CardInventoryCard"));
    bind<&InventoryManager::OpenItemInventory>(Main->child("ItemInventoryCard"));
    bind<&InventoryManager::OpenStats>(Main->child("StatsCard"));
    bind<&InventoryManager::CloseInventory>(Main->child("Exit"));
    bind<&InventoryManager::CloseCrossbows>(Crossbows->child("Exit"));
    bind<&InventoryManager::CloseCardInventory>(CardInventory->child("Exit"));
    bind<&InventoryManager::CloseItemInventory>(ItemInventory->child("Exit"));
    bind<&InventoryManager::CloseStats>(Stats->child("Exit"));

    for (std::size_t i = 0; i < ItemInventory->childCount(); ++i) {
        Node* slot = ItemInventory->child(i);
        Node* item = slot->child("Item");
        if (!item || !slot->button()) continue;
        slot->button()->onClick.addListener(node(), [this, itemRef = NodeRef(item)] {
            if (Node* it = itemRef.get()) UseBasicItem(it);
        });
    }
    for (std::size_t i = 0; i < Crossbows->childCount(); ++i) {
        Node* entry = Crossbows->child(i);
        // Exit already has its closing listener; treating it as a bow would store a preference
        // under the name "Exit".
        if (entry->name() == "Exit" || !entry->button()) continue;
        entry->button()->onClick.addListener(node(), [this, entryRef = NodeRef(entry)] {
            if (Node* e = entryRef.get()) SelectCrossbow(e);
        });
    }

    node()->setActive(false);
}

// Looks up slots and entries in the library by node name. Without a library neither loop runs, and
// where no kind is found the labels keep their text.
void InventoryManager::nameKinds()
{
    const KindLibrary* kinds = services().kinds;
    for (std::size_t i = 0; kinds && i < ItemInventory->childCount(); ++i) {
        Node* slot = ItemInventory->child(i);
        const ItemKind* kind = kinds->item(slot->name());
        if (Node* name = findPath(slot, "Item/ItemName"); kind && name && name->text()) name->text()->text = kind->name;
    }
    for (std::size_t i = 0; kinds && i < Crossbows->childCount(); ++i) {
        Node* entry = Crossbows->child(i);
        const CrossbowKind* kind = kinds->crossbow(entry->name());
        if (!kind) continue;
        if (Node* name = findPath(entry, "Bow/Name"); name && name->text()) name->text()->text = kind->name;
        if (Node* line = findPath(entry, "Bow/Description"); line && line->text())
            line->text()->text = describeCrossbow(*kind);
    }
}

void InventoryManager::OpenCrossbows() { showPage(Crossbows.get(), Main.get()); }
void InventoryManager::OpenCardInventory() { showPage(CardInventory.get(), Main.get()); }
void InventoryManager::OpenItemInventory() { showPage(ItemInventory.get(), Main.get()); }
void InventoryManager::OpenStats() { showPage(Stats.get(), Main.get()); }
void InventoryManager::CloseInventory() { node()->setActive(false); }

void InventoryManager::CloseCrossbows()
{
    if (Crossbows) Crossbows->setActive(false);
    if (Main) Main->setActive(true);
}
void InventoryManager::CloseCardInventory()
{
    if (CardInventory) CardInventory->setActive(false);
    if (Main) Main->setActive(true);
}
void InventoryManager::CloseItemInventory()
{
    if (ItemInventory) ItemInventory->setActive(false);
    if (Main) Main->setActive(true);
}
void InventoryManager::CloseStats()
{
    if (Stats) Stats->setActive(false);
    if (Main) Main->setActive(true);
}

// The kind comes from the name of the slot around the item, not from the item node itself, so the
// item must be a direct child of its slot.
const ItemKind* InventoryManager::itemKindOf(const Node* item) const
{
    const Node* slot = item ? item->parent() : nullptr;
    return slot && services().kinds ? services().kinds->item(slot->name()) : nullptr;
}

// Spends an item only when it changes something: each branch checks for room, or for an ailment,
// before it lowers the count. At full health a healing item is therefore kept.
void InventoryManager::UseBasicItem(Node* Item)
{
    Node* player = tree().findWithTag("Player");
    auto* stats = player ? player->get<PlayerStats>() : nullptr;
    auto* counter = Item->get<BasicItemScript>();
    const ItemKind* kind = itemKindOf(Item);
    if (!stats || !counter || !kind || counter->Amount <= 0) return;

    PlayerStats& p = *stats;
    if (kind->effect == ItemEffect::Heal && p.Health < p.MaxHealth) {
        counter->Amount -= 1;
        // The gain is capped at the maximum: with Health 8, MaxHealth 10 and an amount of 5,
        // Health becomes 10, not 13.
        p.Health = std::min(p.Health + kind->amount, p.MaxHealth);
    } else if (kind->effect == ItemEffect::Will && p.Willpower < p.MaxWillpower) {
        counter->Amount -= 1;
        p.Willpower = std::min(p.Willpower + kind->amount, p.MaxWillpower);
    } else if (kind->effect == ItemEffect::Cleanse && (p.OnFire > 0 || p.Poisoned > 0)) {
        counter->Amount -= 1;
        p.OnFire = 0;
        p.Poisoned = 0;
    } else if (kind->effect == ItemEffect::Shield && p.Shield < p.MaxShield) {
        counter->Amount -= 1;
        p.Shield = std::min(p.Shield + kind->amount, p.MaxShield);
    }
}

void InventoryManager::replaceBow(Node* chosen, Node* holder)
{
    Node* picture = chosen->child("Bow");
    if (!holder || !picture) return;
    // Every old picture goes, including one put there earlier in this same frame. The copy stands
    // where the holder's own picture stood (the HUD's leaves room for the bolt count beside it);
    // a holder with no picture yet gives it the anchors it had on the crossbow page.
    const Node* place = holder->child("Bow");
    // Copied out as values before the loop below destroys the picture they come from.
    const Vec2 anchorMin = place ? place->rect.anchorMin : picture->rect.anchorMin;
    const Vec2 anchorMax = place ? place->rect.anchorMax : picture->rect.anchorMax;
    for (std::size_t i = 0; i < holder->childCount(); ++i)
        if (holder->child(i)->name() == "Bow") tree().destroy(holder->child(i));
    // Added after the loop, which would otherwise destroy the new copy too. It is named "Bow" so
    // that the next call finds it, both for its anchors and for its removal.
    Node* copy = holder->addChild(picture->clone());
    copy->setName("Bow");
    copy->rect.setAnchors(anchorMin, anchorMax);
    copy->rect.offsetMin = {0, 0};
    copy->rect.offsetMax = {0, 0};
    // The clone brings along the texts that nameKinds() filled in on the crossbow page; the
    // holders show the picture alone.
    if (Node* name = copy->child("Name")) tree().destroy(name);
    if (Node* description = copy->child("Description")) tree().destroy(description);
}

void InventoryManager::SelectCrossbow(Node* Crossbow)
{
    Preferences& prefs = *services().prefs;
    // The old bow drops to 1 before the new one becomes 2. Choosing the bow already in use writes
    // both to the same key, so it ends as 2; in the other order it would end as 1.
    // PStats->Crossbow changes last because the first write needs the old name.
    prefs.setInt(PStats->Crossbow, 1);
    prefs.setInt(Crossbow->name(), 2);
    PStats->Crossbow = Crossbow->name();

    replaceBow(Crossbow, Main->child("CrossbowCard"));
    if (Node* player = tree().findWithTag("Player"))
        if (Node* hud = player->child("HUD")) replaceBow(Crossbow, hud->child("Crossbow"));

    if (Crossbows) Crossbows->setActive(false);
    if (Main) Main->setActive(true);
}

void InventoryManager::CheckCrossbows()
{
    Refresh r = Refresh::writing();
    showCrossbowLocks(r);
}

void InventoryManager::showCrossbowLocks(Refresh& r)
{
    Preferences& prefs = *services().prefs;
    // Until a save exists the cards keep their present colours, whatever the preferences hold.
    if (!prefs.hasKey(storekeys::SaveData)) return;
    for (const char* key : storekeys::CrossbowKeys)
        if (Node* entry = Crossbows->child(key); entry && entry->image())
            r.set(entry->image()->color, crossbowCard(static_cast<float>(prefs.getInt(key))));
}

void InventoryManager::refresh(Refresh& r)
{
    // Comes first because the card alphas set here decide below which crossbows get a cell.
    showCrossbowLocks(r);

    if (Node* label = node()->child("CoinCount"); label && label->text()) {
        // The shop holds the coins and is reached from the node of PStats through its fight
        // manager. If a link is missing, the label reads "0 Coins".
        int coins = 0;
        if (auto* fight = PStats ? PStats->node()->get<FightManager>() : nullptr)
            if (auto* shop = fight->Shop ? fight->Shop->get<ShopManager>() : nullptr) coins = shop->Coins;
        r.setJoined(label->text()->text, coins, coins == 1 ? " Coin" : " Coins");
    }

    // A fresh layout on each pass starts again at the first cell, so positions follow the current
    // child order. The first cell spans (0.05, 0.8) to (0.275, 0.95), and the fifth begins the
    // second row at (0.05, 0.65).
    GridLayout items;
    for (std::size_t i = 0; i < ItemInventory->childCount(); ++i) {
        Node* slot = ItemInventory->child(i);
        if (slot->name() != "Exit") items.place(r, *slot);
    }
    // Locked bows take no cell, so the owned ones close up: with only the first and third owned,
    // the third stands in the second cell.
    GridLayout bows;
    for (std::size_t i = 0; i < Crossbows->childCount(); ++i) {
        Node* entry = Crossbows->child(i);
        if (entry->name() == "Exit") continue;
        // A locked crossbow is moved off the page, so it can be neither seen nor tapped.
        if (entry->image() && entry->image()->color.a <= 0) r.setAnchors(entry->rect, {2, 2}, {3, 3});
        else bows.place(r, *entry);
    }
}

}  // namespace mh
