#pragma once

#include "scene/Behaviour.h"
#include "scene/Refresh.h"
#include "scene/Sequence.h"

#include <string>
#include <vector>

namespace mh {

// The shop panel of every tenth floor. It holds the player's coins, the only store of them, and
// sells restoratives and bolts for them.
class ShopManager : public RefreshingBehaviour<ShopManager> {
public:
    static constexpr const char* TypeName = "ShopManager";

    int Coins = 10;
    NodeRef Inventory;
    NodeRef ItemInventory;
    NodeRef MiniInventory;
    NodeRef Game;

    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;
    void start() override;

    void PurchaseRestoritive(std::string Type);
    void PurchaseBolts(int Amount);
    void OpenInventory();
    void Leave();

private:
    struct OnShelf {
        NodeRef good;
        Color normal;
        int price;
    };
    std::vector<OnShelf> shelf_;

    void refresh(Refresh& r) override;
    Sequence ShowRefused(NodeRef good, Color normal);
};

}  // namespace mh
