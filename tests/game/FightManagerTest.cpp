#include "FightFixture.h"

#include "platform/Preferences.h"
#include "scene/Templates.h"
#include "state/BasicItemScript.h"
#include "state/ShopManager.h"
#include "state/StatsManagerScript.h"

#include <algorithm>

namespace mh::test {
namespace {

TEST(NewRun, DealsFloorZeroOnTheFirstFrame)
{
    Fight game;
    game.frames(1);
    EXPECT_EQ(game.stats().FloorCount, 0);
    EXPECT_TRUE(game.fm().Spawning);
    EXPECT_EQ(game.fm().CurrentTurn, "Player");
    EXPECT_FLOAT_EQ(game.prefs().getFloat("BETA_BabyMode"), 1.0f);
    EXPECT_EQ(Fight::living(game.hand()).size(), 5u);

    // The first draw is the number of enemies, the next three their kinds: 1 is a Slime, 9 a
    // Skeleton and 29 a HugeRat, placed in the row in that order.
    game.random().pushInt(3);
    for (int c : {1, 9, 29}) game.random().pushInt(c);
    game.seconds(2.1);
    std::vector<std::string> kinds;
    for (Node* card : Fight::living(game.row())) kinds.push_back(card->name());
    EXPECT_EQ(kinds, (std::vector<std::string>{"Slime", "Skeleton", "HugeRat"}));
    EXPECT_FALSE(game.fm().Spawning);
    EXPECT_EQ(game.stats().Willpower, 20);
    EXPECT_FALSE(game.prefs().hasKey("BETA_Highscore"));
}

// One frame of the turn controller from a given state and row size.
struct StateCase {
    // CurrentTurn before the frame, the number of enemies left in the row, and then what the frame
    // must produce.
    const char* from;
    int enemies;
    const char* to;
    bool shotsRefilled;
    bool mapShown;
};

class TurnStates : public ::testing::TestWithParam<StateCase> {};

// Every case deals three rats and removes the surplus, so the row size can be chosen down to 0,
// which a deal can't give.
TEST_P(TurnStates, OneFrameMovesTheStateAsTheTableSays)
{
    const StateCase& c = GetParam();
    Fight game;
    game.begin({"HugeRat", "HugeRat", "HugeRat"});
    // Goes from the back so that the indices still to be visited stay valid: for one enemy it
    // removes 2, then 1.
    for (int i = 2; i >= c.enemies; --i) game.tree().destroy(game.row()->child(static_cast<std::size_t>(i)));
    // Lets the removals finish under the old state, so that the next frame tests nothing but the
    // state set below.
    game.frames(1);
    ASSERT_EQ(Fight::living(game.row()).size(), static_cast<std::size_t>(c.enemies));

    game.stats().Crossbow = "SmallCrossbow";
    // Starting from 0 makes a refill visible: the small crossbow gets 2 shots.
    game.attack().BoltsShoot = 0;
    game.fm().CurrentTurn = c.from;
    game.frames(1);
    EXPECT_EQ(game.fm().CurrentTurn, c.to);
    EXPECT_EQ(game.attack().BoltsShoot, c.shotsRefilled ? 2 : 0);
    EXPECT_EQ(game.node("Map")->activeSelf(), c.mapShown);
    if (c.mapShown) {
        // Opening the map also marks the first enemy of the saved run as gone.
        EXPECT_EQ(game.prefs().getString("Enemy0"), "None");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TurnStates,
    ::testing::Values(StateCase{"None", 0, "Player", true, false}, StateCase{"PlayerDone", 2, "Enemy1", false, false},
                      StateCase{"PlayerDone", 0, "ChoosingMap", false, true},
                      StateCase{"Enemy1", 1, "Enemy1", false, false}, StateCase{"Enemy3", 2, "Player", true, false},
                      StateCase{"Enemy1", 0, "Player", true, false}, StateCase{"Player", 0, "Player", false, false},
                      StateCase{"PlayerWorking", 0, "PlayerWorking", false, false},
                      StateCase{"CheckingDamage", 0, "ChoosingMap", false, true},
                      StateCase{"", 0, "ChoosingMap", false, true}),
    [](const auto& i) {
        const std::string from = *i.param.from ? i.param.from : "Empty";
        return "From" + from + "With" + std::to_string(i.param.enemies) + "Enemies";
    });

TEST(TurnController, FourEnemiesHandTheTurnBackWithoutRefillingShots)
{
    Fight game;
    game.begin({"HugeRat"});
    // A deal places three at most, so the other rats are added to the row by hand.
    for (int i = 0; i < 3; ++i) game.tree().services().templates->instantiate("Cards/Enemies/HugeRat", game.row());
    game.stats().Crossbow = "SmallCrossbow";
    game.attack().BoltsShoot = 0;
    game.fm().CurrentTurn = "Enemy1";

    std::vector<std::string> states;
    // The cap on frames turns a stuck turn into a failed check below instead of an endless loop.
    for (int frame = 0; frame < 600 && game.fm().CurrentTurn != "Player"; ++frame) {
        if (states.empty() || states.back() != game.fm().CurrentTurn) states.push_back(game.fm().CurrentTurn);
        game.frames(1);
    }
    EXPECT_EQ(states, (std::vector<std::string>{"Enemy1", "Enemy2", "Enemy3", "Enemy4"}));
    EXPECT_EQ(game.fm().CurrentTurn, "Player");
    EXPECT_FALSE(game.fm().TurnInPlay);
    // Unlike the return from "Enemy3" in the table above, the one from "Enemy4" leaves the shots
    // at 0.
    EXPECT_EQ(game.attack().BoltsShoot, 0);
}

TEST(TurnController, DeathDuringAnEnemyTurnResetsTheRunOnce)
{
    Fight game;
    game.begin({"HugeRat", "HugeRat"});
    game.prefs().setInt("BETA_Highscore", 6);
    // These values all differ from those of a new run, so a field the reset misses shows up below.
    game.stats().MaxHealth = 30;
    game.stats().Level = 4;
    game.stats().FloorCount = 8;
    game.stats().FireResistance = 150;
    game.attack().Bolts = 3;
    game.attack().ActiveCard = game.hand()->child(0);
    // A NodeRef turns false once its node is gone, so the old cards can still be asked about after
    // the reset; a plain pointer would dangle.
    std::vector<NodeRef> oldHand;
    for (Node* card : Fight::living(game.hand())) oldHand.push_back(card);

    game.fm().CurrentTurn = "Enemy2";
    // One frame starts the second rat's turn, so the death that follows falls in the middle of it.
    game.frames(1);
    ASSERT_TRUE(game.fm().TurnInPlay);
    game.stats().Health = 0;
    game.frames(1);

    PlayerStats& s = game.stats();
    EXPECT_EQ(game.fm().CurrentTurn, "Player");
    // Will power restarts at 0, not at its maximum of 20. FloorCount is 1 at this point and
    // reaches 0 only when the new floor has been dealt.
    EXPECT_EQ((std::vector<int>{s.FloorCount, s.Health, s.MaxHealth, s.Willpower, s.MaxWillpower, s.Level, s.Shield,
                                s.MaxShield, s.Poisoned, s.OnFire}),
              (std::vector<int>{1, 10, 10, 0, 20, 1, 2, 2, 0, 0}));
    // Fire resistance is not part of the reset and survives the death.
    EXPECT_EQ(s.FireResistance, 150);
    EXPECT_FALSE(game.attack().ActiveCard);
    EXPECT_EQ(game.attack().Bolts, 10);
    EXPECT_EQ(game.attack().MaxBolts, 10);
    EXPECT_TRUE(game.fm().Spawning);
    EXPECT_TRUE(game.fm().ShownAd);
    for (const NodeRef& card : oldHand) EXPECT_FALSE(card) << "an old card was kept in the hand";
    EXPECT_EQ(Fight::living(game.hand()).size(), 5u);

    // A second death while the floor is being dealt asks for no second advert and no second deal.
    game.stats().Health = -3;
    game.frames(1);
    game.seconds(0.6);
    EXPECT_EQ(game.session->ads().shownCount(), 1);
    EXPECT_EQ(game.session->ads().lastShown(), "OnDeathAdvertisement");
    game.random().pushInt(1);
    game.random().pushInt(drawFor("Slime"));
    game.seconds(2.1);
    EXPECT_EQ(game.stats().FloorCount, 0);
    // The stored highscore is still 6, although FloorCount stood at 8 when the player died.
    EXPECT_EQ(game.prefs().getInt("BETA_Highscore"), 6);
    EXPECT_EQ(Fight::living(game.row()).size(), 1u);
}

TEST(TurnController, DeathRefillsItemsAndResetsCoinsAndStatPoints)
{
    Fight game;
    game.begin({"HugeRat"});
    auto* stats = game.node("Inventory/Stats")->get<StatsManagerScript>();
    auto* shop = game.node("Shop")->get<ShopManager>();
    stats->SP = 3;
    shop->Coins = 55;
    std::vector<BasicItemScript*> items;
    for (const char* slot : {"HealthPotion", "WillPotion", "Neutralizer", "LeatherStraps"}) {
        items.push_back(game.node(std::string("Inventory/ItemInventory/") + slot + "/Item")->get<BasicItemScript>());
        // Emptied first, so that a full item afterwards can only come from the reset.
        items.back()->Amount = 0;
    }
    game.stats().Health = 0;
    game.frames(1);
    EXPECT_EQ(stats->SP, 0);
    EXPECT_EQ(shop->Coins, 10);
    for (auto* item : items) EXPECT_FLOAT_EQ(item->Amount, item->MaxAmount);
}

TEST(TurnController, MapWaitsUntilThePlayerActsOnAnEmptyRow)
{
    Fight game;
    game.begin({"HugeRat"});
    game.enemy(0).Health = 0;
    // The dead rat leaves the row, but the state is still "Player", which doesn't open the map by
    // itself.
    game.frames(2);
    EXPECT_EQ(Fight::living(game.row()).size(), 0u);
    EXPECT_FALSE(game.node("Map")->activeSelf());

    game.random().pushInt(4);
    game.tap("Player/HUD/Willpower/Card");
    EXPECT_EQ(game.fm().CurrentTurn, "PlayerWorking");
    game.seconds(1.6);
    EXPECT_EQ(game.fm().CurrentTurn, "ChoosingMap");
    EXPECT_TRUE(game.node("Map")->activeSelf());
}

// A wait tapped while the first floor is still being dealt ends on a row that is empty only
// because the deal has not placed it yet: the map stays shut and the deal goes on.
TEST(TurnController, AWaitDuringTheDealDoesNotOpenTheMap)
{
    Fight game;
    game.frames(1);
    // The queue is shared: the tapped card takes this 3, and the deal takes the two draws after
    // it, one enemy and a Slime. Were the deal to take the 3, three enemies would come.
    game.random().pushInt(3);
    game.tap("Player/HUD/Willpower/Card");
    game.random().pushInt(1);
    game.random().pushInt(drawFor("Slime"));
    game.seconds(1.6);
    // "PlayerDone" on an empty row would normally open the map; here it is held until the deal
    // ends.
    EXPECT_EQ(game.fm().CurrentTurn, "PlayerDone");
    EXPECT_FALSE(game.node("Map")->activeSelf());
    game.seconds(0.5);
    EXPECT_FALSE(game.node("Map")->activeSelf());
    EXPECT_EQ(Fight::living(game.row()).size(), 1u);
    EXPECT_EQ(game.fm().CurrentTurn, "Player") << "the deal hands the new floor to the player";
}

TEST(TurnController, StrengthFollowsEasyModeAndDifficulty)
{
    Fight game;
    game.frames(1);
    // Set after the first frame, because a new run stores its own factor of 1 in that frame.
    game.prefs().setFloat("BETA_BabyMode", 0.75f);
    game.fm().FloorDifficulty = 2.0f;
    game.frames(1);
    // Easy-mode factor times floor difficulty: 0.75 * 2 = 1.5.
    EXPECT_FLOAT_EQ(game.fm().Strength, 1.5f);
    EXPECT_EQ(game.node("Player/HUD/Crossbow/Ammo")->text()->text, "10/20 Bolts");
}

}  // namespace
}  // namespace mh::test
