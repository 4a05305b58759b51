#include "FightFixture.h"

#include "state/BasicItemScript.h"
#include "state/ShopManager.h"
#include "state/StatsManagerScript.h"
#include "support/TempDir.h"

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace mh::test {
namespace {

// The order matters: the item arrays in LootCase are indexed the same way, so index 0 is the
// health potion and 3 the leather straps. Each string is also part of the node path that item()
// builds.
constexpr const char* kItemSlots[] = {"HealthPotion", "WillPotion", "Neutralizer", "LeatherStraps"};

// An enemy dies in the real scene: the frame that finds its health gone gives the rewards.
class Reward : public testing::Test {
protected:
    Reward() { game.begin({"HugeRat"}); }

    // Returns the live component, so a test sets the stock through it and later reads the result
    // from the same place.
    BasicItemScript& item(int slot)
    {
        return *game.node(std::string("Inventory/ItemInventory/") + kItemSlots[slot] + "/Item")->get<BasicItemScript>();
    }
    int& coins() { return game.node("Shop")->get<ShopManager>()->Coins; }
    int& statPoints() { return game.node("Inventory/Stats")->get<StatsManagerScript>()->SP; }

    // Kills the rat with these draws after the death sound's pitch.
    // Returns the inclusive ranges of the reward draws, the death sound's pitch left out.
    std::vector<std::pair<int, int>> kill(const std::vector<int>& draws)
    {
        // Health is written directly instead of through TakeDamage, so nothing happens until the
        // frame below notices it.
        game.enemy(0).Health = 0;
        // The pitch is drawn before any reward, so this value has to be queued first or it would
        // shift every reward draw by one.
        game.random().pushInt(100);
        for (int d : draws) game.random().pushInt(d);
        // The log has to start before the frame, because the return below drops its first entry as
        // the pitch's range.
        RangeLog& asked = game.logRanges();
        game.frames(1);
        // A leftover draw means the game asked for fewer numbers than the case lists, which the
        // state checks alone might not show.
        EXPECT_EQ(game.random().pendingInts(), 0u) << "draws left over";
        EXPECT_FALSE(asked.ints.empty());
        // EXPECT_FALSE carries on after a failure, and begin() + 1 on an empty log would be
        // undefined. ASSERT cannot be used here because the method returns a value.
        if (asked.ints.empty()) return {};
        return {asked.ints.begin() + 1, asked.ints.end()};
    }

    std::vector<Node*> notices() { return Fight::living(game.node("Player/Notifications")); }
    Node* inventoryButton() { return game.node("Player/HUD/OpenInventory"); }

    Fight game;
};

// The defaults describe a death that changes nothing, starting from 10 coins, so a case names only
// what differs. Aggregate order applies to the designated initialisers in kLoot, so a field moved
// here must move there too.
struct LootCase {
    const char* name;
    std::vector<int> draws;
    std::vector<std::pair<int, int>> ranges;  // inclusive, as asked
    // Multiplies the amount of coins or bolts, and the fraction is dropped: 3 bolts at 1.5 make 4,
    // and 1 bolt at 0.75 makes 0.
    float difficulty = 1.0f;
    int bolts = 5;
    std::array<float, 4> items = {1, 1, 0, 0};
    int coinsAfter = 10;
    int boltsAfter = 5;
    std::array<float, 4> itemsAfter = {1, 1, 0, 0};
    // Coins that scale down to 0 give no notice, while 0 bolts are still announced. A potion
    // already held at its maximum of 3 is announced too.
    std::string notice = {};  // none when empty
    std::string picture = {};
};

class Loot : public Reward, public testing::WithParamInterface<LootCase> {};

// The first draw, 1 or 2, decides whether there is a find, and a 1 ends the roll. The second, 1 to
// 19, picks the kind: the cases take 1, 7 and 10 as coins, 11 and 12 as bolts, and higher values
// as items. Only coins and bolts ask for a third draw, the amount.
TEST_P(Loot, OneFindInTwoFromTheTable)
{
    const LootCase& c = GetParam();
    game.fm().FloorDifficulty = c.difficulty;
    // Without experience from this death, no level-up can mix into the checks.
    game.enemy(0).BaseXP = 0;
    game.attack().Bolts = c.bolts;
    // With 9 bolts held and 3 found, the count stops at 10, though the notice still says 3.
    game.attack().MaxBolts = 10;
    for (int i = 0; i < 4; ++i) item(i).Amount = c.items[static_cast<std::size_t>(i)];
    ASSERT_EQ(coins(), 10);

    EXPECT_EQ(kill(c.draws), c.ranges);

    EXPECT_EQ(coins(), c.coinsAfter);
    EXPECT_EQ(game.attack().Bolts, c.boltsAfter);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(item(i).Amount, c.itemsAfter[static_cast<std::size_t>(i)]) << kItemSlots[i];
    std::vector<Node*> shown = notices();
    // Read straight after the death frame, so the growth measured 0.05 seconds later belongs to
    // this find.
    const float before = inventoryButton()->rect.scale.x;
    game.seconds(0.05);
    EXPECT_EQ(inventoryButton()->rect.scale.x > before, !c.notice.empty()) << "the inventory button's shine";
    if (c.notice.empty()) {
        EXPECT_TRUE(shown.empty());
        return;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->child("Text")->text()->text, c.notice);
    EXPECT_EQ(shown[0]->child("Picture")->child(c.picture)->rect.scale, (Vec3{1, 1, 1}));
    // About 2.1 seconds have passed since the death by now. The notices are fetched again because
    // the nodes in shown may be gone.
    game.seconds(2.05);
    EXPECT_TRUE(notices().empty());
}

// clang-format off
const LootCase kLoot[] = {
    {.name = "NothingOnAOne", .draws = {1}, .ranges = {{1, 2}}},
    {.name = "Coins", .draws = {2, 1, 2}, .ranges = {{1, 2}, {1, 19}, {1, 2}}, .coinsAfter = 12,
     .notice = "Item Found:           2 Coins", .picture = "Coins"},
    {.name = "CoinsScaledByTheFloor", .draws = {2, 10, 2}, .ranges = {{1, 2}, {1, 19}, {1, 2}}, .difficulty = 1.5f, .coinsAfter = 13,
     .notice = "Item Found:           3 Coins", .picture = "Coins"},
    {.name = "TooFewCoinsAreNoFind", .draws = {2, 7, 1}, .ranges = {{1, 2}, {1, 19}, {1, 2}}, .difficulty = 0.5f},
    {.name = "BoltsScaledByTheFloor", .draws = {2, 11, 3}, .ranges = {{1, 2}, {1, 19}, {1, 3}}, .difficulty = 1.5f, .boltsAfter = 9,
     .notice = "Item Found:           4 Bolts", .picture = "Bolts"},
    {.name = "BoltsHeldAtTheMaximum", .draws = {2, 12, 3}, .ranges = {{1, 2}, {1, 19}, {1, 3}}, .bolts = 9, .boltsAfter = 10,
     .notice = "Item Found:           3 Bolts", .picture = "Bolts"},
    {.name = "NoBoltsStillTold", .draws = {2, 12, 1}, .ranges = {{1, 2}, {1, 19}, {1, 3}}, .difficulty = 0.75f,
     .notice = "Item Found:           0 Bolts", .picture = "Bolts"},
    {.name = "HealthPotion", .draws = {2, 13}, .ranges = {{1, 2}, {1, 19}}, .itemsAfter = {2, 1, 0, 0},
     .notice = "Item Found:           Health Potion", .picture = "HealthPotion"},
    {.name = "HealthPotionAtTheMaximum", .draws = {2, 14}, .ranges = {{1, 2}, {1, 19}}, .items = {3, 1, 0, 0}, .itemsAfter = {3, 1, 0, 0},
     .notice = "Item Found:           Health Potion", .picture = "HealthPotion"},
    {.name = "WillPotion", .draws = {2, 16}, .ranges = {{1, 2}, {1, 19}}, .itemsAfter = {1, 2, 0, 0},
     .notice = "Item Found:           Will Potion", .picture = "WillPotion"},
    {.name = "Neutralizer", .draws = {2, 17}, .ranges = {{1, 2}, {1, 19}}, .itemsAfter = {1, 1, 1, 0},
     .notice = "Item Found:           Neutralizer", .picture = "Neutralizer"},
    {.name = "LeatherStraps", .draws = {2, 19}, .ranges = {{1, 2}, {1, 19}}, .items = {1, 1, 0, 1}, .itemsAfter = {1, 1, 0, 2},
     .notice = "Item Found:           Leather Straps", .picture = "LeatherStraps"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Finds, Loot, testing::ValuesIn(kLoot), [](const auto& i) { return i.param.name; });

// The finds and the shop's restoratives are the tables' in assets/kinds: changed there alone, a
// death finds what the new loot table says and the shop's Health Potion button fills the slot the
// new shop table names.
TEST(LootAndShopTables, ChangedInTheDataAloneChangeWhatIsFoundAndSold)
{
    TempDir dir;
    const auto assets = dir / "assets";
    std::filesystem::copy(MURKHOLLOW_ASSETS, assets, std::filesystem::copy_options::recursive);
    dir.write("assets/kinds/loot.json",
              R"({"one in": 1, "finds": [{"draw": [1, 3], "find": "item", "item": "Neutralizer"},
                  {"draw": [4, 4], "find": "bolts", "roll": [2, 2]}]})");
    dir.write("assets/kinds/shop.json", R"({"restoratives": [{"type": "Health", "item": "LeatherStraps"}]})");
    Fight game(nullptr, nullptr, assets);
    game.begin({"HugeRat", "HugeRat"});
    game.enemy(0).BaseXP = 0;
    game.enemy(1).BaseXP = 0;
    auto amount = [&game](const std::string& slot) {
        return game.node("Inventory/ItemInventory/" + slot + "/Item")->get<BasicItemScript>()->Amount;
    };
    const float neutralizers = amount("Neutralizer");
    const float straps = amount("LeatherStraps");
    const float potions = amount("HealthPotion");
    game.attack().Bolts = 5;

    game.enemy(0).Health = 0;
    game.random().pushInt(100);  // the death sound's pitch
    game.random().pushInt(1);    // one in one: always a find
    game.random().pushInt(2);    // of 1 to 4: the Neutralizer
    RangeLog& asked = game.logRanges();
    game.frames(1);
    EXPECT_EQ(asked.ints, (std::vector<std::pair<int, int>>{{75, 124}, {1, 1}, {1, 4}}));
    EXPECT_EQ(amount("Neutralizer"), neutralizers + 1);
    game.enemy(0).Health = 0;  // the second rat, now first in the row
    game.random().pushInt(100);
    game.random().pushInt(1);
    game.random().pushInt(4);  // the bolts
    game.random().pushInt(2);
    game.frames(2);
    EXPECT_EQ(game.attack().Bolts, 7);

    ShopManager& shop = *game.node("Shop")->get<ShopManager>();
    shop.Coins = 10;
    shop.PurchaseRestoritive("Health");
    EXPECT_EQ(amount("LeatherStraps"), straps + 1);
    EXPECT_EQ(amount("HealthPotion"), potions) << "the table no longer sells it";
    EXPECT_EQ(shop.Coins, 8);
    shop.PurchaseRestoritive("Will");
    EXPECT_EQ(shop.Coins, 8) << "a type the table does not sell";
}

// Experience gained is baseXP times difficulty. Reaching the threshold raises the level and
// subtracts the threshold, so the rest carries over.
struct LevelCase {
    const char* name;
    int level;
    float experience;
    int baseXP;
    float difficulty;
    int levelAfter;
    float experienceAfter;
};

class Experience : public Reward, public testing::WithParamInterface<LevelCase> {};

TEST_P(Experience, AtMostOneLevelPerDeath)
{
    const LevelCase& c = GetParam();
    game.stats().Level = c.level;
    game.stats().Experience = c.experience;
    game.enemy(0).BaseXP = c.baseXP;
    game.fm().FloorDifficulty = c.difficulty;
    game.prefs().setFloat("BETA_BabyMode", 0.75f);  // the easy mode plays no part in rewards
    statPoints() = 1;

    kill({1});

    const bool levelled = c.levelAfter > c.level;
    EXPECT_EQ(game.stats().Level, c.levelAfter);
    EXPECT_FLOAT_EQ(game.stats().Experience, c.experienceAfter);
    EXPECT_EQ(statPoints(), levelled ? 2 : 1);
    EXPECT_EQ(game.player()->child("LevelUpText") != nullptr, levelled);
    game.seconds(1.05);
    EXPECT_EQ(game.player()->child("LevelUpText"), nullptr);
}

const LevelCase kLevels[] = {
    {"ReachesTheThreshold", 1, 45, 10, 1.0f, 2, 5},
    {"OnlyOneLevelForAHugeBlow", 1, 0, 200, 1.0f, 2, 150},
    {"ScaledByTheFloor", 1, 0, 10, 1.5f, 1, 15},
    {"ExactlyTheSecondThreshold", 2, 60, 10, 1.0f, 3, 0},
    {"JustShortOfTheThirdThreshold", 3, 79, 10, 1.0f, 3, 89},
};

INSTANTIATE_TEST_SUITE_P(Thresholds, Experience, testing::ValuesIn(kLevels),
                         [](const auto& i) { return i.param.name; });

// The rat keeps its health here and is cleared by the turn state alone, so the row empties without
// the death that pays rewards.
TEST_F(Reward, CardsClearedByTheNextFloorGiveNothing)
{
    game.stats().Experience = 0;
    game.fm().CurrentTurn = "None";
    game.seconds(1.05);
    EXPECT_TRUE(Fight::living(game.row()).empty());
    EXPECT_FLOAT_EQ(game.stats().Experience, 0);
    EXPECT_TRUE(notices().empty());
}

}  // namespace
}  // namespace mh::test
