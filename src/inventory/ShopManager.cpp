#include "state/ShopManager.h"

#include "content/KindLibrary.h"
#include "draw/Palette.h"
#include "platform/NumberText.h"
#include "platform/Services.h"
#include "scene/BehaviourRegistry.h"
#include "state/AttackScript.h"
#include "state/BasicItemScript.h"
#include "state/PlayerStats.h"

#include <functional>

namespace mh {

MH_REGISTER_BEHAVIOUR(ShopManager)

namespace {
struct Good {
    const char* node;
    int price;  // in coins, as its label says
    std::function<void(ShopManager&)> buy;
};

const Good kGoods[] = {
    {"HealthPotion", 2, [](ShopManager& s) { s.PurchaseRestoritive("Health"); }},
    {"WillPotion", 2, [](ShopManager& s) { s.PurchaseRestoritive("Will"); }},
    {"Neutralizer", 2, [](ShopManager& s) { s.PurchaseRestoritive("Neutral"); }},
    {"Meal", 1, [](ShopManager& s) { s.PurchaseRestoritive("Meal"); }},
    {"Bolt", 1, [](ShopManager& s) { s.PurchaseBolts(1); }},
    {"BulkBolts", 5, [](ShopManager& s) { s.PurchaseBolts(5); }},
};

constexpr Color kRefused = palette::Blood;

// A good the coins do not reach is shown darker before any tap; its white label reads the better for it.
Color unaffordable(Color normal) { return palette::withAlpha(palette::Shadow, normal.a); }

void setText(Refresh& r, Node* holder, const std::string& text)
{
    // A missing holder or label is passed over, so the panel may leave out a read-out.
    Node* label = holder ? holder->child("Text") : nullptr;
    if (label && label->text()) r.set(label->text()->text, text);
}
}  // namespace

void ShopManager::fields(FieldVisitor& v)
{
    v("Coins", Coins);
    v("Inventory", Inventory);
    v("ItemInventory", ItemInventory);
    v("MiniInventory", MiniInventory);
    v("Game", Game);
}

void ShopManager::methods(MethodVisitor& v)
{
    // Purchases called by name skip the red flash, which belongs to the button listener.
    v.method("PurchaseRestoritive", [this](const Value& type) { PurchaseRestoritive(valueAsString(type)); });
    v.method("PurchaseBolts", [this](const Value& amount) { PurchaseBolts(valueAsInt(amount)); });
    v.method("OpenInventory", [this](const Value&) { OpenInventory(); });
    v.method("Leave", [this](const Value&) { Leave(); });
}

void ShopManager::start()
{
    Node* shelf = node()->child("Background");
    shelf = shelf ? shelf->child("Shop") : nullptr;
    for (std::size_t i = 0; shelf && i < shelf->childCount(); ++i) {
        Node* good = shelf->child(i);
        for (const Good& g : kGoods) {
            if (good->name() != g.node || !good->button()) continue;
            if (!good->image()) continue;
            shelf_.push_back({NodeRef(good), good->image()->color, g.price});
            good->button()->onClick.addListener(node(), [this, buy = g.buy, ref = NodeRef(good)] {
                // Every sale costs coins: coins unchanged means the sale was refused.
                const int before = Coins;
                buy(*this);
                if (Coins == before && ref && ref->image()) startSequence(ShowRefused(ref, ref->image()->color));
            });
        }
    }
    if (Node* open = MiniInventory->child("Open"); open && open->button())
        open->button()->onClick.addListener(node(), [this] { OpenInventory(); });
    if (Node* leave = MiniInventory->child("Leave"); leave && leave->button())
        leave->button()->onClick.addListener(node(), [this] { Leave(); });

    node()->setActive(false);
}

void ShopManager::PurchaseRestoritive(std::string Type)
{
    // Which item each restorative is comes from the shop's table; its slot is named by the item.
    const KindLibrary* kinds = services().kinds;
    if (const Restorative* sold = kinds ? kinds->restorative(Type) : nullptr) {
        Node* slot = ItemInventory ? ItemInventory->child(sold->item) : nullptr;
        Node* item = slot ? slot->child("Item") : nullptr;
        auto* counter = item ? item->get<BasicItemScript>() : nullptr;
        if (Coins >= 2 && counter && counter->Amount < counter->MaxAmount) {
            counter->Amount += 1;
            Coins -= 2;
        }
        return;
    }
    if (Type == "Meal") {
        auto* stats = Game->get<PlayerStats>();
        if (Coins >= 1 && stats->Health < stats->MaxHealth) {
            stats->Health = stats->MaxHealth;
            Coins -= 1;
        }
    }
}

void ShopManager::PurchaseBolts(int Amount)
{
    // Bolts cost one coin each. A bundle of 5 at 6 of 10 bolts is refused, with room for just 4;
    // at 5 of 10 with 5 coins it leaves 10 bolts and no coins.
    auto* attack = Game->get<AttackScript>();
    // No partial sale: the whole bundle must fit in the quiver.
    if (attack->MaxBolts - attack->Bolts >= Amount && Coins >= Amount) {
        attack->Bolts += Amount;
        Coins -= Amount;
    }
}

// A refused sale (too few coins, or no room for the goods) reddens the good for a moment, so the
// tap is seen to have been heard.
Sequence ShopManager::ShowRefused(NodeRef good, Color normal)
{
    // Put back however the sequence ends: the shop may close before the moment is over.
    struct PutBack {
        NodeRef good;
        Color normal;
        ~PutBack()
        {
            if (good && good->image()) good->image()->color = normal;
        }
    } putBack{good, normal};
    good->image()->color = kRefused;
    co_await seconds(0.4);
}

void ShopManager::OpenInventory() { Inventory->setActive(true); }

void ShopManager::Leave() { node()->setActive(false); }

void ShopManager::refresh(Refresh& r)
{
    auto* attack = Game->get<AttackScript>();
    setText(r, MiniInventory->child("Bolts"),
            std::to_string(attack->Bolts) + "/" + std::to_string(attack->MaxBolts) + " Bolts");
    setText(r, MiniInventory->child("Coins"), counted(Coins, "Coin", "Coins"));
    for (const OnShelf& item : shelf_) {
        Image* image = item.good ? item.good->image() : nullptr;
        // A refused good keeps its red for its moment.
        if (!image || image->color == kRefused) continue;
        r.set(image->color, Coins >= item.price ? item.normal : unaffordable(item.normal));
    }
}

}  // namespace mh
