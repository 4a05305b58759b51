/*
 * Buys from the shop panel by tapping its goods and checks what a sale costs, when it is refused,
 * what it fills and how the panel shows it. The Shop fixture takes a Fight past the deal and makes
 * the panel active itself, so a test only has to set coins, health, bolts or item amounts before
 * it buys. These values are written straight into the game's objects. Labels and price colours
 * catch up on a later frame, so tests run one between changing the coins and reading them.
 */
#include "FightFixture.h"

#include "state/AttackScript.h"
#include "state/BasicItemScript.h"
#include "state/ShopManager.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace mh::test {
namespace {

// The game after the deal of floor 0, with the shop shown as on a shop floor.
class Shop : public Fight {
public:
    Shop()
    {
        frames(1);
        seconds(2.1);
        node("Shop")->setActive(true);
        // Gives the panel a frame while it is active, before a test reads or taps it.
        frames(1);
    }
    ShopManager& shop() { return *node("Shop")->get<ShopManager>(); }
    // For the three restoratives the slot has the same name as the good, so one string serves both
    // item() and buy().
    BasicItemScript& item(const std::string& slot)
    {
        return *node("Inventory/ItemInventory/" + slot + "/Item")->get<BasicItemScript>();
    }
    // A refused sale reports nothing here; tests tell it by coins and amounts that did not change.
    void buy(const std::string& good) { tap("Shop/Background/Shop/" + good); }
};

TEST(ShopPanel, StartsHidden)
{
    // A plain Fight, because the Shop fixture would already have made the panel active.
    Fight game;
    game.frames(1);
    EXPECT_FALSE(game.node("Shop")->activeSelf());
}

TEST(ShopPanel, SellsOnlyWhatIsPaidForAndFits)
{
    struct Case {
        const char* name;
        const char* good;
        int coins;
        int health;     // of a maximum of 10
        int bolts;      // of a maximum of 20
        float carried;  // of the good's own item, the health potion for the others; -1 for the slot's maximum
        int coinsAfter;
        int healthAfter;
        int boltsAfter;
        float carriedAfter;
    };
    // The coin columns show the prices: a health potion costs 2, a meal or a bolt 1, five bolts 5.
    // A meal heals to the maximum, here from 1 to 10. Five bolts are sold whole or not at all:
    // with 16 of 20 they would make 21, so all 50 coins stay, while 15 plus 5 just fits.
    const Case cases[] = {
        {"potion with 1 coin", "HealthPotion", 1, 10, 10, 0, 1, 10, 10, 0},
        {"potion with 2 coins", "HealthPotion", 2, 10, 10, 0, 0, 10, 10, 1},
        {"potion already at its maximum", "HealthPotion", 9, 10, 10, -1, 9, 10, 10, -1},
        {"will potion already at its maximum", "WillPotion", 9, 10, 10, -1, 9, 10, 10, -1},
        {"neutralizer with 1 coin", "Neutralizer", 1, 10, 10, 0, 1, 10, 10, 0},
        {"neutralizer already at its maximum", "Neutralizer", 9, 10, 10, -1, 9, 10, 10, -1},
        {"meal with 1 coin when hurt", "Meal", 1, 1, 10, 0, 0, 10, 10, 0},
        {"meal at full health", "Meal", 5, 10, 10, 0, 5, 10, 10, 0},
        {"meal with no coin", "Meal", 0, 4, 10, 0, 0, 4, 10, 0},
        {"bolt with 1 coin", "Bolt", 1, 10, 10, 0, 0, 10, 11, 0},
        {"bolt with no coin", "Bolt", 0, 10, 10, 0, 0, 10, 10, 0},
        {"bolt into a full quiver", "Bolt", 9, 10, 20, 0, 9, 10, 20, 0},
        {"five bolts with room for only four", "BulkBolts", 50, 10, 16, 0, 50, 10, 16, 0},
        {"five bolts with exactly five coins", "BulkBolts", 5, 10, 15, 0, 0, 10, 20, 0},
        {"five bolts with four coins", "BulkBolts", 4, 10, 10, 0, 4, 10, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case, so no purchase carries over into the next.
        Shop game;
        game.shop().Coins = c.coins;
        // The maxima are set too, so the limits in the table hold whatever the game starts with.
        game.stats().MaxHealth = 10;
        game.stats().Health = c.health;
        game.attack().MaxBolts = 20;
        game.attack().Bolts = c.bolts;
        const std::string good = c.good;
        // A meal or bolts have no slot of their own; watching the health potion shows that such a
        // sale leaves it alone.
        BasicItemScript& item =
            game.item(good == "WillPotion" || good == "Neutralizer" ? good : std::string("HealthPotion"));
        // A negative amount is only a marker. Here and in the last check it becomes the item's
        // MaxAmount, so the table need not know that number.
        item.Amount = c.carried < 0 ? item.MaxAmount : c.carried;
        game.buy(c.good);
        EXPECT_EQ(game.shop().Coins, c.coinsAfter);
        EXPECT_EQ(game.stats().Health, c.healthAfter);
        EXPECT_EQ(game.attack().Bolts, c.boltsAfter);
        EXPECT_FLOAT_EQ(item.Amount, c.carriedAfter < 0 ? item.MaxAmount : c.carriedAfter);
    }
}

TEST(ShopPanel, ARestorativeWithNoSlotToGoIntoIsNotSold)
{
    Shop game;
    game.shop().Coins = 6;
    // The slot stays in the tree but no longer answers to its name, and that alone must stop the
    // sale before any coin is taken.
    game.node("Inventory/ItemInventory/WillPotion")->setName("Unknown");
    game.buy("WillPotion");
    EXPECT_EQ(game.shop().Coins, 6);
    game.buy("HealthPotion");
    // 6 coins less the potion's 2; the refused sale before it took nothing.
    EXPECT_EQ(game.shop().Coins, 4) << "the other slots still sell";
}

TEST(ShopPanel, EachRestorativeFillsItsOwnSlot)
{
    for (const char* slot : {"HealthPotion", "WillPotion", "Neutralizer"}) {
        SCOPED_TRACE(slot);
        Shop game;
        game.shop().Coins = 4;
        // All four slots start empty, so one filled by mistake shows as 1. LeatherStraps is never
        // bought here and must stay at 0.
        for (const char* other : {"HealthPotion", "WillPotion", "Neutralizer", "LeatherStraps"})
            game.item(other).Amount = 0;
        game.buy(slot);
        EXPECT_EQ(game.shop().Coins, 2);
        for (const char* other : {"HealthPotion", "WillPotion", "Neutralizer", "LeatherStraps"})
            EXPECT_FLOAT_EQ(game.item(other).Amount, std::string(other) == slot ? 1.0f : 0.0f) << other;
    }
}

TEST(ShopPanel, LabelsFollowAPurchaseOnTheNextFrame)
{
    Shop game;
    game.shop().Coins = 12;
    game.attack().Bolts = 6;
    game.attack().MaxBolts = 10;
    game.buy("Bolt");
    // The texts are rebuilt in a frame, not by the sale itself: 6 bolts become 7 of 10, and 12
    // coins become 11.
    game.frames(1);
    EXPECT_EQ(game.node("Shop/MiniInventory/Bolts/Text")->text()->text, "7/10 Bolts");
    EXPECT_EQ(game.node("Shop/MiniInventory/Coins/Text")->text()->text, "11 Coins");
}

TEST(ShopPanel, OpenShowsTheInventoryOverTheShopAndLeaveEndsTheVisit)
{
    Shop game;
    game.tap("Shop/MiniInventory/Open");
    EXPECT_TRUE(game.node("Inventory")->activeSelf());
    EXPECT_TRUE(game.node("Shop")->activeSelf());
    // The inventory lies over the shop, so it is closed before Leave is tapped.
    game.tap("Inventory/Main/Exit");
    game.tap("Shop/MiniInventory/Leave");
    EXPECT_FALSE(game.node("Shop")->activeSelf());
}

TEST(ShopPanel, ARefusedSaleReddensTheGoodForAMomentAndASaleDoesNot)
{
    struct Case {
        const char* what;
        int coins;
        bool refused;
        bool leaveAtOnce;
    } cases[] = {
        {"too few coins", 1, true, false},
        {"too few coins, the shop left mid-flash", 1, true, true},
        {"sold", 10, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shop game;
        game.shop().Coins = c.coins;
        // Lets the good take the colour for these coins before it is recorded as normal. With 1
        // coin that is already the unaffordable look, and the flash must differ from it as well.
        // With 10 coins the sale leaves 8, still enough for another potion, so the colour does not
        // change.
        game.frames(1);
        Node* good = game.node("Shop/Background/Shop/HealthPotion");
        const Color normal = good->image()->color;  // as its price against the coins shows it
        game.buy("HealthPotion");
        EXPECT_EQ(good->image()->color != normal, c.refused);
        // Leaving hides the panel in the middle of the flash; the colour must still be back half a
        // second later.
        if (c.leaveAtOnce) game.tap("Shop/MiniInventory/Leave");
        game.seconds(0.5);
        EXPECT_EQ(good->image()->color, normal) << "back to its own colour";
    }
}

// A shop floor reached with few coins left: what the coins do not reach looks it before any tap,
// and a sale that spends the last coin darkens the rest.
TEST(ShopPanel, GoodsTheCoinsDoNotReachLookUnaffordableBeforeTheTap)
{
    const char* goods[] = {"HealthPotion", "WillPotion", "Neutralizer", "Meal", "Bolt", "BulkBolts"};
    Shop game;
    // Keeps the quiver low, so that the bolt bought at the end has room and is not refused.
    game.node("Player")->get<AttackScript>()->Bolts = 3;
    std::map<std::string, Color> affordable;
    // Takes the colours at the start as the affordable ones. The step with 10 coins, where nothing
    // may look dark, would fail if they were not.
    for (const char* g : goods) affordable[g] = game.node(std::string("Shop/Background/Shop/") + g)->image()->color;
    auto dark = [&](const std::string& g) {
        return game.node("Shop/Background/Shop/" + g)->image()->color != affordable[g];
    };
    // With 2 coins only the five bolts at 5 are out of reach; with 1 the restoratives at 2 join
    // them, and the meal and the single bolt stay affordable.
    struct Step {
        int coins;
        std::vector<std::string> darkGoods;
    } steps[] = {
        {10, {}},
        {2, {"BulkBolts"}},
        {1, {"HealthPotion", "WillPotion", "Neutralizer", "BulkBolts"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.coins);
        game.shop().Coins = step.coins;
        game.frames(1);
        for (const char* g : goods) {
            const bool expected = std::find(step.darkGoods.begin(), step.darkGoods.end(), g) != step.darkGoods.end();
            EXPECT_EQ(dark(g), expected) << g;
        }
    }
    game.buy("Bolt");  // the last coin
    game.frames(1);
    // Had the sale been refused, the coin would still be there and the colours below would be
    // judged against the wrong sum.
    ASSERT_EQ(game.shop().Coins, 0);
    for (const char* g : goods) EXPECT_TRUE(dark(g)) << g;
}

}  // namespace
}  // namespace mh::test
