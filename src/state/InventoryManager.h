#pragma once

#include "scene/Behaviour.h"
#include "scene/Refresh.h"

#include <array>

namespace mh {

struct ItemKind;

class PlayerStats;

// The inventory panel: its pages and their buttons, the use of consumable items, the choice of
// crossbow (kept in the preferences store) and the grid layout of item slots and crossbows.
class InventoryManager : public RefreshingBehaviour<InventoryManager> {
public:
    static constexpr const char* TypeName = "InventoryManager";

    NodeRef Main;
    NodeRef Crossbows;
    NodeRef CardInventory;
    NodeRef ItemInventory;
    NodeRef Stats;
    Ref<PlayerStats> PStats;

    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;
    void start() override;

    void OpenCrossbows();
    void OpenCardInventory();
    void OpenItemInventory();
    void OpenStats();
    void CloseInventory();
    void CloseCrossbows();
    void CloseCardInventory();
    void CloseItemInventory();
    void CloseStats();
    void UseBasicItem(Node* Item);
    // The record of the item in a slot of the item page (its "Item" node); none for one it does not know.
    const ItemKind* itemKindOf(const Node* item) const;
    void SelectCrossbow(Node* Crossbow);
    void CheckCrossbows();

private:
    void refresh(Refresh& r) override;
    // The names on the item and crossbow pages and the crossbows' lines, from their records.
    void nameKinds();
    void showCrossbowLocks(Refresh& r);
    // The operation is a template argument, so the listener holds only `this` and needs no heap.
    template <void (InventoryManager::*Operation)()>
    void bind(Node* button);
    void replaceBow(Node* chosen, Node* holder);
};

}  // namespace mh
