/*
 * Drives the inventory panel as a player would, by tapping node paths, then reads the result back
 * from the scene's nodes, the player's stats and the preferences. The panel and item tests start
 * from a fresh fight; most of the crossbow tests start from a saved run whose store they hand to
 * the fight before the scene starts. In that store a crossbow's key holds 0 for locked, 1 for
 * owned and 2 for in use. Choosing a crossbow must keep that number, the player's stats and two
 * copies of its picture, on the main page and in the HUD, in step.
 */
#include "FightFixture.h"

#include "draw/Palette.h"
#include "platform/Preferences.h"
#include "state/BasicItemScript.h"
#include "state/InventoryManager.h"
#include "state/SaveScript.h"
#include "state/ShopManager.h"
#include "state/StoreKeys.h"

#include <functional>
#include <string>

namespace mh::test {
namespace {

// The game after the deal of floor 0, with the inventory panel open.
class Inventory : public Fight {
public:
    // The store is moved into the fight, so the caller's pointer is null afterwards and a test
    // reads the keys through prefs() instead.
    explicit Inventory(std::unique_ptr<Preferences> prefs = nullptr) : Fight(std::move(prefs))
    {
        frames(1);
        // The wait covers the deal, so the button is tapped in a fight that is ready for play.
        seconds(2.1);
        tap("Player/HUD/OpenInventory");
    }

    Node* panel() { return node("Inventory"); }
    // Gives the live item, so a test can set its Amount directly. The slot must name a child of
    // the item page that holds an Item, since the pointer is dereferenced without a check.
    BasicItemScript& item(const std::string& slot)
    {
        return *node("Inventory/ItemInventory/" + slot + "/Item")->get<BasicItemScript>();
    }
};

TEST(InventoryPanel, StartsClosedAndEveryPageLeadsBackToTheMainPage)
{
    // A plain fight, because the panel must be seen closed before anything opens it.
    Fight game;
    game.frames(1);
    EXPECT_FALSE(game.node("Inventory")->activeSelf());
    game.tap("Player/HUD/OpenInventory");
    ASSERT_TRUE(game.node("Inventory")->activeSelf());

    struct Page {
        const char* opener;
        const char* page;
    };
    // Every round ends back on the main page, which the next round needs in order to reach its
    // opener.
    for (const Page& p : {Page{"CrossbowCard", "Crossbows"}, Page{"CardInventoryCard", "CardInventory"},
                          Page{"ItemInventoryCard", "ItemInventory"}, Page{"StatsCard", "Stats"}}) {
        SCOPED_TRACE(p.page);
        game.tap(std::string("Inventory/Main/") + p.opener);
        EXPECT_TRUE(game.node(std::string("Inventory/") + p.page)->activeSelf());
        EXPECT_FALSE(game.node("Inventory/Main")->activeSelf());
        game.tap(std::string("Inventory/") + p.page + "/Exit");
        EXPECT_FALSE(game.node(std::string("Inventory/") + p.page)->activeSelf());
        EXPECT_TRUE(game.node("Inventory/Main")->activeSelf());
    }
    game.tap("Inventory/Main/Exit");
    EXPECT_FALSE(game.node("Inventory")->activeSelf());
}

TEST(InventoryPanel, ItemsHelpOnlyWhenTheyCanAndNeverTouchTheTurn)
{
    // One use of one item: before prepares the stats, after checks them, and usedUp says whether
    // the tap costs a piece. An item that has no effect must not be spent.
    struct Case {
        const char* name;
        const char* slot;
        float amount;
        std::function<void(PlayerStats&)> before;
        std::function<void(const PlayerStats&)> after;
        bool usedUp;
    };
    const Case cases[] = {
        {"health potion, surplus lost", "HealthPotion", 2, [](PlayerStats& p) { p.Health = p.MaxHealth - 2; },
         [](const PlayerStats& p) { EXPECT_EQ(p.Health, p.MaxHealth); }, true},
        {"health potion, plenty of room", "HealthPotion", 1, [](PlayerStats& p) { p.Health = 3; },
         [](const PlayerStats& p) { EXPECT_EQ(p.Health, 8); }, true},
        {"health potion at full health", "HealthPotion", 2, [](PlayerStats& p) { p.Health = p.MaxHealth; },
         [](const PlayerStats& p) { EXPECT_EQ(p.Health, p.MaxHealth); }, false},
        {"health potion, none left", "HealthPotion", 0, [](PlayerStats& p) { p.Health = 1; },
         [](const PlayerStats& p) { EXPECT_EQ(p.Health, 1); }, false},
        {"will potion", "WillPotion", 1,
         [](PlayerStats& p) {
             // With 17 of 20, a gain of 5 would reach 22, so the result of 20 shows that the
             // surplus is cut off at the maximum.
             p.MaxWillpower = 20;
             p.Willpower = 17;
         },
         [](const PlayerStats& p) { EXPECT_EQ(p.Willpower, 20); }, true},
        {"will potion at full will", "WillPotion", 1, [](PlayerStats& p) { p.Willpower = p.MaxWillpower; },
         [](const PlayerStats& p) { EXPECT_EQ(p.Willpower, p.MaxWillpower); }, false},
        {"neutralizer on a burning, poisoned player", "Neutralizer", 1,
         [](PlayerStats& p) {
             // Both ailments at once: a single neutralizer clears the two and still costs one
             // piece.
             p.OnFire = 3;
             p.Poisoned = 2;
         },
         [](const PlayerStats& p) {
             EXPECT_EQ(p.OnFire, 0);
             EXPECT_EQ(p.Poisoned, 0);
         },
         true},
        {"neutralizer on a poisoned player", "Neutralizer", 1, [](PlayerStats& p) { p.Poisoned = 1; },
         [](const PlayerStats& p) { EXPECT_EQ(p.Poisoned, 0); }, true},
        {"neutralizer with nothing to cure", "Neutralizer", 3,
         [](PlayerStats& p) {
             // Both counters are cleared so that there is surely nothing to cure; the check is
             // then the unchanged amount of 3, made in the loop below.
             p.OnFire = 0;
             p.Poisoned = 0;
         },
         [](const PlayerStats&) {}, false},
        {"leather straps", "LeatherStraps", 1,
         [](PlayerStats& p) {
             // A maximum of 4 leaves room above the expected 2, which tells a gain of one from a
             // refill.
             p.MaxShield = 4;
             p.Shield = 1;
         },
         [](const PlayerStats& p) { EXPECT_EQ(p.Shield, 2); }, true},
        {"neutralizer, none left", "Neutralizer", 0, [](PlayerStats& p) { p.Poisoned = 2; },
         [](const PlayerStats& p) { EXPECT_EQ(p.Poisoned, 2); }, false},
        {"will potion, none left", "WillPotion", 0, [](PlayerStats& p) { p.Willpower = 0; },
         [](const PlayerStats& p) { EXPECT_EQ(p.Willpower, 0); }, false},
        {"leather straps, none left", "LeatherStraps", 0,
         [](PlayerStats& p) {
             // There is room for shield here, so the empty stock is the only reason left for it to
             // stay at 0.
             p.MaxShield = 4;
             p.Shield = 0;
         },
         [](const PlayerStats& p) { EXPECT_EQ(p.Shield, 0); }, false},
        {"leather straps at full shield", "LeatherStraps", 1, [](PlayerStats& p) { p.Shield = p.MaxShield; },
         [](const PlayerStats& p) { EXPECT_EQ(p.Shield, p.MaxShield); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case keeps stats and amounts from leaking into the next one.
        Inventory game;
        game.tap("Inventory/Main/ItemInventoryCard");
        // An enemy's turn is under way: items work all the same and leave the turn alone.
        game.fm().CurrentTurn = "PlayerWorking";
        // Stock and stats are set just before the tap, after the page is open, so that opening it
        // cannot disturb the prepared values.
        game.item(c.slot).Amount = c.amount;
        c.before(game.stats());
        game.tap(std::string("Inventory/ItemInventory/") + c.slot);
        c.after(game.stats());
        // A health potion with 2 in stock ends at 1 when it heals and stays at 2 at full health;
        // with 0 in stock the amount must not fall to -1.
        EXPECT_FLOAT_EQ(game.item(c.slot).Amount, c.usedUp ? c.amount - 1 : c.amount);
        EXPECT_EQ(game.fm().CurrentTurn, "PlayerWorking");
        // Using an item leaves its page open, unlike choosing a crossbow, which returns to the
        // main page.
        EXPECT_TRUE(game.node("Inventory/ItemInventory")->activeSelf());
    }
}

TEST(InventoryPanel, ItemSlotsAndAmountsAreLaidOutInAGridOfFour)
{
    Inventory game;
    game.tap("Inventory/Main/ItemInventoryCard");
    game.item("WillPotion").Amount = 3;
    game.item("WillPotion").MaxAmount = 5;
    // The label is read only after frames have run with the new numbers; whole amounts appear
    // without decimals.
    game.frames(2);
    EXPECT_EQ(game.node("Inventory/ItemInventory/WillPotion/Item/ItemAmount")->text()->text, "3/5");

    const char* slots[] = {"HealthPotion", "WillPotion", "Neutralizer", "LeatherStraps"};
    // Cells are 0.225 wide from a left margin of 0.05: the fourth starts at 0.05 + 3 * 0.225 =
    // 0.725 and ends at 0.95.
    const float columns[] = {0.05f, 0.275f, 0.5f, 0.725f};
    for (int i = 0; i < 4; ++i) {
        Node* slot = game.node(std::string("Inventory/ItemInventory/") + slots[i]);
        EXPECT_FLOAT_EQ(slot->rect.anchorMin.x, columns[i]) << slots[i];
        EXPECT_FLOAT_EQ(slot->rect.anchorMin.y, 0.8f) << slots[i];
        EXPECT_FLOAT_EQ(slot->rect.anchorMax.x, columns[i] + 0.225f) << slots[i];
        EXPECT_FLOAT_EQ(slot->rect.anchorMax.y, 0.95f) << slots[i];
        EXPECT_EQ(slot->rect.offsetMin, (Vec2{0, 0}));
    }
}

TEST(InventoryPanel, TheCoinLabelShowsTheShopsCoins)
{
    Inventory game;
    // Going from 12 down to 0 shows that the label follows a later change and still has a text
    // when there are no coins.
    for (int coins : {12, 0}) {
        game.node("Shop")->get<ShopManager>()->Coins = coins;
        game.frames(1);
        EXPECT_EQ(game.node("Inventory/CoinCount")->text()->text, std::to_string(coins) + " Coins");
    }
}

TEST(Crossbows, ANewStoreGetsTheBasicCrossbowAndNothingIsRecoloured)
{
    Fight game;
    // Taken before the first frame, so the comparison at the end spans the start of the scene. The
    // fire crossbow ends up locked here, yet it must not turn transparent as locked ones do in a
    // restored run.
    Color before = game.node("Inventory/Crossbows/FireCrossbow")->image()->color;
    game.frames(1);
    for (const char* key : storekeys::CrossbowKeys)
        EXPECT_EQ(game.prefs().getInt(key), std::string(key) == "BasicCrossbow" ? 2 : 0) << key;
    EXPECT_EQ(game.stats().Crossbow, "BasicCrossbow");
    EXPECT_EQ(game.node("Inventory/Crossbows/FireCrossbow")->image()->color, before);
}

// A saved run whose store says: basic and small owned, fire in use, the rest locked.
class SavedCrossbows : public ::testing::Test {
protected:
    // A real fight is played and saved first, so the store holds a complete run and only the
    // crossbow keys are made up.
    void SetUp() override
    {
        Fight first;
        first.frames(1);
        first.seconds(2.1);
        SaveScript::SaveGame(&first.tree());
        store_ = sameStore(first.prefs());
        // This comes after the save and clears every key, because the fight on a new store has
        // already marked the basic crossbow as in use with a 2.
        for (const char* key : storekeys::CrossbowKeys) store_->setInt(key, 0);
        store_->setInt("BasicCrossbow", 1);
        store_->setInt("SmallCrossbow", 1);
        store_->setInt("FireCrossbow", 2);
    }
    // Owned by the fixture until a test moves it into its game; changes meant to be seen at the
    // start must be made before that move.
    std::unique_ptr<Preferences> store_;
};

TEST_F(SavedCrossbows, TheCrossbowInUseIsChosenAgainAndTheLockedOnesLeaveThePage)
{
    Inventory game(std::move(store_));
    EXPECT_EQ(game.stats().Crossbow, "FireCrossbow");
    EXPECT_EQ(game.prefs().getInt("FireCrossbow"), 2);
    EXPECT_EQ(game.prefs().getInt("BasicCrossbow"), 1);

    // The HUD's picture must match the one on the page but carry no labels, and zero offsets make
    // it fill exactly the area its anchors give it.
    Node* hudBow = game.node("Player/HUD/Crossbow/Bow");
    EXPECT_EQ(hudBow->image()->sprite.str(), game.node("Inventory/Crossbows/FireCrossbow/Bow")->image()->sprite.str());
    EXPECT_EQ(hudBow->child("Name"), nullptr);
    EXPECT_EQ(hudBow->child("Description"), nullptr);
    EXPECT_EQ(hudBow->rect.offsetMin, (Vec2{0, 0}));
    EXPECT_EQ(hudBow->rect.offsetMax, (Vec2{0, 0}));

    game.tap("Inventory/Main/CrossbowCard");
    // The expected alpha equals the stored number, so the crossbow in use has 2, not clamped to 1.
    // Locked entries are parked at anchor (2, 2), outside the page's 0 to 1 range, and take up no
    // cell: small follows basic directly at 0.275 although strong and double stand between them.
    struct Entry {
        const char* name;
        float alpha;
        Vec2 min;
    };
    const Entry entries[] = {{"BasicCrossbow", 1, {0.05f, 0.8f}}, {"StrongCrossbow", 0, {2, 2}},
                             {"DoubleCrossbow", 0, {2, 2}},       {"SmallCrossbow", 1, {0.275f, 0.8f}},
                             {"FireCrossbow", 2, {0.5f, 0.8f}},   {"PoisonousCrossbow", 0, {2, 2}}};
    for (const Entry& e : entries) {
        Node* entry = game.node(std::string("Inventory/Crossbows/") + e.name);
        EXPECT_EQ(entry->image()->color, palette::withAlpha(palette::Ash, e.alpha)) << e.name;
        EXPECT_FLOAT_EQ(entry->child("Bow")->image()->color.a, e.alpha) << e.name;
        EXPECT_FLOAT_EQ(entry->rect.anchorMin.x, e.min.x) << e.name;
        EXPECT_FLOAT_EQ(entry->rect.anchorMin.y, e.min.y) << e.name;
    }
}

TEST_F(SavedCrossbows, ChoosingACrossbowMovesTheSelectionAndItsPictures)
{
    Inventory game(std::move(store_));
    game.tap("Inventory/Main/CrossbowCard");
    game.tap("Inventory/Crossbows/SmallCrossbow");
    // The crossbow used before drops to 1, not 0, so it stays owned and can be chosen again.
    EXPECT_EQ(game.prefs().getInt("FireCrossbow"), 1);
    EXPECT_EQ(game.prefs().getInt("SmallCrossbow"), 2);
    EXPECT_EQ(game.stats().Crossbow, "SmallCrossbow");
    EXPECT_FALSE(game.node("Inventory/Crossbows")->activeSelf());
    EXPECT_TRUE(game.node("Inventory/Main")->activeSelf());

    const std::string small = game.node("Inventory/Crossbows/SmallCrossbow/Bow")->image()->sprite.str();
    for (const char* holder : {"Inventory/Main/CrossbowCard", "Player/HUD/Crossbow"}) {
        Node* h = game.node(holder);
        int bows = 0;
        // Children are counted by name because child("Bow") gives just one node and would not
        // reveal an old picture left beside the new one.
        for (std::size_t i = 0; i < h->childCount(); ++i) bows += h->child(i)->name() == "Bow";
        EXPECT_EQ(bows, 1) << holder;
        EXPECT_EQ(h->child("Bow")->image()->sprite.str(), small) << holder;
    }

    // Choosing it again keeps it chosen and leaves one fresh picture.
    game.tap("Inventory/Main/CrossbowCard");
    // A NodeRef turns false once its node is gone, so it can be tested after the tap, where a
    // plain pointer would dangle.
    NodeRef before = game.node("Player/HUD/Crossbow/Bow");
    game.tap("Inventory/Crossbows/SmallCrossbow");
    // The step that lowers the previous crossbow to 1 must not leave this one at 1 when both are
    // the same.
    EXPECT_EQ(game.prefs().getInt("SmallCrossbow"), 2);
    EXPECT_FALSE(before) << "the old picture is gone";
    EXPECT_EQ(game.node("Player/HUD/Crossbow/Bow")->image()->sprite.str(), small);
}

TEST_F(SavedCrossbows, AStoreWithTwoCrossbowsInUseEndsWithOneAndOnePicture)
{
    store_->setInt("SmallCrossbow", 2);  // a hand-edited store
    Inventory game(std::move(store_));
    int inUse = 0;
    // Small and fire both start at 2; the count proves that the loser was lowered in the store
    // too, not merely passed over in the stats.
    for (const char* key : storekeys::CrossbowKeys) inUse += game.prefs().getInt(key) == 2;
    EXPECT_EQ(inUse, 1);
    EXPECT_EQ(game.prefs().getInt("FireCrossbow"), 2) << "the last one read wins";
    EXPECT_EQ(game.stats().Crossbow, "FireCrossbow");
    for (const char* holder : {"Inventory/Main/CrossbowCard", "Player/HUD/Crossbow"}) {
        Node* h = game.node(holder);
        // Two crossbows marked as in use could each leave a picture at the start, so each holder
        // is checked for a leftover.
        int bows = 0;
        for (std::size_t i = 0; i < h->childCount(); ++i) bows += h->child(i)->name() == "Bow";
        EXPECT_EQ(bows, 1) << holder;
    }
}

TEST_F(SavedCrossbows, ACrossbowUnlockedMeanwhileJoinsTheGridOnTheNextFrame)
{
    Inventory game(std::move(store_));
    game.tap("Inventory/Main/CrossbowCard");
    // Both were parked off the page when the scene started; the store changes while the page is
    // open, with no tap to trigger a new layout.
    game.prefs().setInt("StrongCrossbow", 1);
    game.prefs().setInt("DoubleCrossbow", 1);
    game.frames(1);
    // Child order decides the cells: basic, strong, double, small on the first row, fire below.
    EXPECT_FLOAT_EQ(game.node("Inventory/Crossbows/StrongCrossbow")->rect.anchorMin.x, 0.275f);
    // Small moves from the second cell to the fourth, because the two unlocked ones come before
    // it.
    EXPECT_FLOAT_EQ(game.node("Inventory/Crossbows/SmallCrossbow")->rect.anchorMin.x, 0.725f);
    Node* fifth = game.node("Inventory/Crossbows/FireCrossbow");
    EXPECT_FLOAT_EQ(fifth->rect.anchorMin.x, 0.05f);
    // The fifth entry wraps to the first column, one row height of 0.15 lower: 0.8 - 0.15 = 0.65.
    EXPECT_FLOAT_EQ(fifth->rect.anchorMin.y, 0.65f);
    // Its picture keeps the colour it was given when the scene started.
    EXPECT_FLOAT_EQ(game.node("Inventory/Crossbows/StrongCrossbow/Bow")->image()->color.a, 0.0f);
}

}  // namespace
}  // namespace mh::test
