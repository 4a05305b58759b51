/*
 * Plays a game to a chosen state, saves it, launches a second game on the same store and checks
 * what comes back. The save goes through `SaveScript::SaveGame` or the game's own saving.
 * `sameStore` then carries the stored keys into a second `Fight`, whose first frame restores the
 * run. The tests on damaged saves edit the store between the two launches. Enemies added or
 * removed need a frame before the save, while plain numbers such as health or coins can be set
 * right before it.
 */
#include "FightFixture.h"

#include "platform/Preferences.h"
#include "scene/Templates.h"
#include "state/BasicItemScript.h"
#include "state/InventoryManager.h"
#include "state/SaveScript.h"
#include "state/ShopManager.h"
#include "state/StatsManagerScript.h"

#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace mh::test {
namespace {

// Shared steps for bringing a game to a known state and reading it back. The helpers are static
// and take the `Fight` they work on, because most tests hold two at once: the game that saved and
// the one that restores.
class SavedRun : public ::testing::Test {
protected:
    // A new run brought through the deal of floor 0 (one Slime), so the player has the turn.
    static void dealFirstFloor(Fight& game)
    {
        // The draws must be queued before the first frame, because the deal that starts there
        // takes them. Without them the floor's enemies would vary from run to run.
        game.random().pushInt(1);
        game.random().pushInt(1);
        game.frames(1);
        game.seconds(2.1);
        // This ASSERT needs a function returning void, and its failure ends only this helper, not
        // the test that called it.
        ASSERT_FALSE(game.fm().Spawning);
    }

    // Puts an enemy built from any template path straight into the row, past the game's own deal.
    // The numbers are set after the template is built, so they replace the template's. Callers run
    // a frame before they save.
    static Node* addEnemy(Fight& game, const std::string& path, int health, int poison, int fire)
    {
        Node* enemy = game.session->templates().instantiate(path, game.row());
        auto* stats = enemy->get<EnemyStats>();
        stats->Health = health;
        stats->Poisoned = poison;
        stats->OnFire = fire;
        return enemy;
    }

    // Empties the row without killing anyone: health stays as it was, so this is not a won fight
    // and no doors follow from it. As with `addEnemy`, callers run a frame before saving.
    static void clearRow(Fight& game)
    {
        for (Node* enemy : Fight::living(game.row())) game.tree().destroy(enemy);
    }

    static Node* itemPage(Fight& game) { return game.node("Inventory/ItemInventory"); }
    // Slots count from 1, in step with the keys Item1 to Item4, so the tests pass `i + 1` and
    // never ask for child 0 of the page.
    static BasicItemScript& item(Fight& game, std::size_t slot)
    {
        return *itemPage(game)->child(slot)->child("Item")->get<BasicItemScript>();
    }
    static ShopManager& shop(Fight& game) { return *game.node("Shop")->get<ShopManager>(); }
    static StatsManagerScript& statsPage(Fight& game)
    {
        return *game.node("Inventory/Stats")->get<StatsManagerScript>();
    }

    // The name a card is saved under, which is also the name of its template in Cards/Actions.
    static std::string realName(Node* card) { return card->child("RealName")->text()->text; }
    // Names in slot order, so comparing two of these lists checks both which cards are held and
    // where each one sits.
    static std::vector<std::string> handNames(Fight& game)
    {
        std::vector<std::string> names;
        for (Node* card : Fight::living(game.hand())) names.push_back(realName(card));
        return names;
    }
};

// The broad round trip: player, bolts, shop, items, enemies and hand are all changed from what the
// deal left, saved once, and compared field by field in a second launch.
TEST_F(SavedRun, EverythingSavedComesBackInTheNextLaunch)
{
    Fight game;
    dealFirstFloor(game);
    clearRow(game);
    addEnemy(game, "Cards/Enemies/Slime", 3, 2, 0);
    addEnemy(game, "Cards/Enemies/Ghost", 5, 0, 4);
    game.frames(1);

    PlayerStats& p = game.stats();
    p.Health = 7;
    p.MaxHealth = 14;
    p.Shield = 3;
    p.MaxShield = 5;
    p.Willpower = 23;
    p.MaxWillpower = 29;
    p.Experience = 12.5f;
    p.Level = 3;
    p.FireResistance = 120;
    p.WaterResistance = 90;
    p.PoisonResistance = 110;
    p.WindResistance = 80;
    p.Poisoned = 2;
    p.OnFire = 1;
    p.FloorCount = 13;
    game.attack().Bolts = 7;
    game.attack().MaxBolts = 14;
    game.attack().BoltsShoot = 2;
    game.fm().FloorDifficulty = 1.37f;
    shop(game).Coins = 23;
    statsPage(game).SP = 2;
    // 2.9 is there for the rounding: items are stored as whole numbers, so it is saved as 2 and
    // comes back as 2.0, where rounding to nearest would give 3.
    const std::array<float, 4> amounts = {3.0f, 2.9f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < amounts.size(); ++i) item(game, i + 1).Amount = amounts[i];
    // The values lie on both sides of the supercharge limit: 0, 3 and 6 stay ordinary, 7 and 9 are
    // supercharged.
    const std::array<int, 5> held = {0, 3, 6, 7, 9};
    std::vector<Node*> hand = Fight::living(game.hand());
    for (std::size_t i = 0; i < held.size(); ++i) hand[i]->get<UseActionCard>()->TurnsHeld = held[i];
    const std::vector<std::string> savedHand = handNames(game);
    // Written straight into the store, not through the save. The floor is 13 but the next launch
    // must show 12, so the label is seen to come from this key and not from the floor reached.
    game.prefs().setInt("BETA_Highscore", 12);

    SaveScript::SaveGame(&game.tree());
    Preferences& stored = game.prefs();
    EXPECT_EQ(stored.getInt("EnemyCount"), 2);
    EXPECT_EQ(stored.getString("Enemy0"), "Slime");
    EXPECT_EQ(stored.getString("Enemy1"), "Ghost");
    EXPECT_EQ(stored.getString("Enemy2"), "None");
    EXPECT_EQ(stored.getString("Enemy3"), "None");
    EXPECT_EQ(stored.getInt("Item1"), 3);
    EXPECT_EQ(stored.getInt("Item2"), 2) << "amounts are stored truncated";

    // The second launch, made while the first game still exists. No random numbers are queued for
    // it, as a restored run is not dealt.
    Fight again(sameStore(stored));
    // One frame is enough for the whole restore; the two seconds a deal takes are not waited for.
    again.frames(1);
    PlayerStats& q = again.stats();
    EXPECT_EQ(again.fm().CurrentTurn, "Player");
    EXPECT_FALSE(again.fm().TurnInPlay);
    EXPECT_EQ(q.FloorCount, 13);
    EXPECT_FLOAT_EQ(again.fm().FloorDifficulty, 1.37f);
    EXPECT_EQ(std::vector<int>({q.Health, q.MaxHealth, q.Shield, q.MaxShield, q.Willpower, q.MaxWillpower, q.Level}),
              std::vector<int>({7, 14, 3, 5, 23, 29, 3}));
    EXPECT_FLOAT_EQ(q.Experience, 12.5f);
    EXPECT_EQ(std::vector<int>({q.FireResistance, q.WaterResistance, q.PoisonResistance, q.WindResistance}),
              std::vector<int>({120, 90, 110, 80}));
    EXPECT_EQ(q.Poisoned, 2);
    EXPECT_EQ(q.OnFire, 1);
    EXPECT_EQ(again.attack().Bolts, 7);
    EXPECT_EQ(again.attack().MaxBolts, 14);
    EXPECT_EQ(again.attack().BoltsShoot, 2);
    EXPECT_EQ(shop(again).Coins, 23);
    EXPECT_EQ(statsPage(again).SP, 2);
    EXPECT_EQ(again.node("Player/Highscore")->text()->text, "Highscore: 12");

    const std::array<float, 4> restoredAmounts = {3.0f, 2.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < restoredAmounts.size(); ++i)
        EXPECT_FLOAT_EQ(item(again, i + 1).Amount, restoredAmounts[i]) << "item slot " << i + 1;

    // What each enemy must come back with; `x0` and `x1` are the left and right anchors of its
    // place in the row.
    struct Expected {
        const char* name;
        int health, poison, fire;
        float x0, x1;
    };
    // Two enemies stand 0.3 wide with 0.06 between them, centred as a pair: 0.17 is free on the
    // left, and 1 - 0.83 = 0.17 on the right.
    const Expected enemies[] = {{"Slime", 3, 2, 0, 0.17f, 0.47f}, {"Ghost", 5, 0, 4, 0.53f, 0.83f}};
    std::vector<Node*> row = Fight::living(again.row());
    ASSERT_EQ(row.size(), 2u);
    for (std::size_t i = 0; i < row.size(); ++i) {
        SCOPED_TRACE(enemies[i].name);
        auto* e = row[i]->get<EnemyStats>();
        EXPECT_EQ(e->displayName(), enemies[i].name);
        EXPECT_EQ(e->Health, enemies[i].health);
        EXPECT_EQ(e->Poisoned, enemies[i].poison);
        EXPECT_EQ(e->OnFire, enemies[i].fire);
        EXPECT_EQ(row[i]->rect.anchorMin, (Vec2{enemies[i].x0, 0.4f}));
        EXPECT_EQ(row[i]->rect.anchorMax, (Vec2{enemies[i].x1, 0.6f}));
    }

    EXPECT_EQ(handNames(again), savedHand);
    std::vector<Node*> restoredHand = Fight::living(again.hand());
    ASSERT_EQ(restoredHand.size(), 5u);
    for (std::size_t i = 0; i < held.size(); ++i) {
        auto* use = restoredHand[i]->get<UseActionCard>();
        EXPECT_EQ(use->TurnsHeld, held[i]) << "slot " << i;
        // No key holds the supercharge itself, so the restore has to work it out from the turns
        // held: 6 gives false, 7 gives true.
        EXPECT_EQ(use->SuperCharged, held[i] > 6) << "slot " << i;
    }
}

// A key misspelt or written with the wrong type or value on both sides would still round-trip, so
// the save is checked key by key: name, type and value, and nothing else written.
TEST_F(SavedRun, ASaveWritesEachKeyOfTheRunUnderItsOwnNameAndType)
{
    Fight game;
    dealFirstFloor(game);
    clearRow(game);
    addEnemy(game, "Cards/Enemies/Ghost", 3, 2, 1);
    game.frames(1);

    // The numbers given to the player, bolts, shop and stat points from here on all differ from
    // one another, so two keys with their values swapped cannot pass.
    PlayerStats& p = game.stats();
    p.FloorCount = 13;
    p.Health = 7;
    p.MaxHealth = 14;
    p.Shield = 3;
    p.MaxShield = 5;
    p.Willpower = 23;
    p.MaxWillpower = 29;
    p.Experience = 12.5f;
    p.Level = 4;
    p.FireResistance = 120;
    p.WaterResistance = 90;
    p.PoisonResistance = 110;
    p.WindResistance = 80;
    p.Poisoned = 6;
    p.OnFire = 8;
    game.attack().Bolts = 9;
    game.attack().MaxBolts = 16;
    game.attack().BoltsShoot = 2;
    game.fm().FloorDifficulty = 1.37f;
    shop(game).Coins = 21;
    statsPage(game).SP = 11;
    const std::array<float, 4> amounts = {3.0f, 2.9f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < amounts.size(); ++i) item(game, i + 1).Amount = amounts[i];
    std::vector<Node*> hand = Fight::living(game.hand());
    ASSERT_EQ(hand.size(), 5u);
    // Gives 1, 4, 7, 10 and 13. None equals its slot number, so a save that wrote the slot in
    // place of the turns held would be caught.
    for (std::size_t i = 0; i < hand.size(); ++i)
        hand[i]->get<UseActionCard>()->TurnsHeld = static_cast<int>(i) * 3 + 1;

    // Drops whatever the launch and the deal have stored, so the comparison at the end sees this
    // one save alone. No frame may run between this and the save, or the game could write keys of
    // its own.
    game.prefs().replaceAll({});
    SaveScript::SaveGame(&game.tree());

    using Int = std::int32_t;
    // Each value is spelt with its exact type because the comparison covers the type as well: a
    // whole number stored as a float would fail. All four enemy names are written, with None for a
    // free place, but health, poison and fire only for places that are filled.
    std::map<std::string, PrefValue, std::less<>> expected = {
        {"BETA_SaveData", Int{1}},
        {"LastFloorOn", Int{13}},
        {"FloorDifficulty", 1.37f},
        {"Coins", Int{21}},
        {"PlayerStatPoints", Int{11}},
        {"PlayerHealth", Int{7}},
        {"PlayerMaxHealth", Int{14}},
        {"PlayerShield", Int{3}},
        {"PlayerMaxShield", Int{5}},
        {"PlayerWillpower", Int{23}},
        {"PlayerMaxWillpower", Int{29}},
        {"PlayerExperience", 12.5f},
        {"PlayerLevel", Int{4}},
        {"PlayerFireResistance", Int{120}},
        {"PlayerWaterResistance", Int{90}},
        {"PlayerPoisonResistance", Int{110}},
        {"PlayerWindResistance", Int{80}},
        {"PlayerPoisoned", Int{6}},
        {"PlayerOnFire", Int{8}},
        {"PlayerBolts", Int{9}},
        {"PlayerMaxBolts", Int{16}},
        {"PlayerBoltsShoot", Int{2}},
        {"EnemyCount", Int{1}},
        {"Enemy0", std::string("Ghost")},
        {"Enemy0_Health", Int{3}},
        {"Enemy0_Poison", Int{2}},
        {"Enemy0_Fire", Int{1}},
        {"Enemy1", std::string("None")},
        {"Enemy2", std::string("None")},
        {"Enemy3", std::string("None")},
        {"Item1", Int{3}},
        {"Item2", Int{2}},
        {"Item3", Int{0}},
        {"Item4", Int{1}},
    };
    // Card names are read from the hand, since the deal draws them at random. Card keys count from
    // 0, unlike the item keys, which count from 1.
    for (std::size_t i = 0; i < hand.size(); ++i) {
        expected["Card" + std::to_string(i)] = realName(hand[i]);
        expected["Card" + std::to_string(i) + "Floors"] = Int{static_cast<Int>(i) * 3 + 1};
    }
    // Compares the whole store, so a key too many fails just as a missing one does. A new saved
    // value therefore needs a line in the table above.
    EXPECT_EQ(game.prefs().values(), expected);
}

// Only the name Slertch is stored, without its folder, so the restore must find it among the
// bosses as well as the ordinary enemies. Nor is there a key for being a boss: that comes back
// with the template.
TEST_F(SavedRun, ABossComesBackFromTheBossTemplatesPlacedLikeALoneEnemy)
{
    Fight game;
    dealFirstFloor(game);
    clearRow(game);
    addEnemy(game, "Cards/Bosses/Slertch", 17, 1, 2);
    game.frames(1);
    SaveScript::SaveGame(&game.tree());
    EXPECT_EQ(game.prefs().getString("Enemy0"), "Slertch");

    Fight again(sameStore(game.prefs()));
    again.frames(1);
    std::vector<Node*> row = Fight::living(again.row());
    ASSERT_EQ(row.size(), 1u);
    auto* boss = row[0]->get<EnemyStats>();
    EXPECT_EQ(boss->displayName(), "Slertch");
    EXPECT_TRUE(boss->Boss) << "built from Cards/Bosses/Slertch";
    EXPECT_EQ(boss->Health, 17);
    EXPECT_EQ(boss->Poisoned, 1);
    EXPECT_EQ(boss->OnFire, 2);
    // A lone enemy is 0.3 wide and centred: 0.35 to 0.65 has its middle at 0.5.
    EXPECT_EQ(row[0]->rect.anchorMin, (Vec2{0.35f, 0.4f}));
    EXPECT_EQ(row[0]->rect.anchorMax, (Vec2{0.65f, 0.6f}));
}

// The save names an enemy by its kind's id and the restore looks that id up among the records, so
// every kind's template must name its own kind.
TEST_F(SavedRun, EveryKindOfEnemyComesBackAsItself)
{
    const char* kinds[] = {"Enemies/Slime",   "Enemies/Skeleton", "Enemies/Sucker", "Enemies/Assassin",
                           "Enemies/Troll",   "Enemies/Fireling", "Enemies/Zombie", "Enemies/Ghost",
                           "Enemies/HugeRat", "Bosses/Slertch"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        const std::string path = std::string("Cards/") + kind;
        // The name after the last slash is what the save must hold: Cards/Enemies/HugeRat gives
        // HugeRat.
        const std::string name = path.substr(path.rfind('/') + 1);
        Fight game;
        dealFirstFloor(game);
        clearRow(game);
        addEnemy(game, path, 2, 0, 0);
        game.frames(1);
        SaveScript::SaveGame(&game.tree());
        EXPECT_EQ(game.prefs().getString("Enemy0"), name);

        Fight again(sameStore(game.prefs()));
        again.frames(1);
        std::vector<Node*> row = Fight::living(again.row());
        ASSERT_EQ(row.size(), 1u) << "no template is named " << name;
        EXPECT_EQ(row[0]->get<EnemyStats>()->displayName(), name);
        EXPECT_EQ(row[0]->get<EnemyStats>()->Health, 2);
    }
}

// Likewise a card is saved by its "RealName" and drawn again by that name.
TEST_F(SavedRun, EveryActionCardComesBackAsItself)
{
    for (const char* card : {"Slash", "Bash", "Fireball", "PoisonStab", "Whirlwind", "Defend", "Heal"}) {
        SCOPED_TRACE(card);
        Fight game;
        dealFirstFloor(game);
        // The card goes into slot 2, which is why the key checked below is Card2.
        game.give(2, card);
        game.frames(1);
        SaveScript::SaveGame(&game.tree());
        EXPECT_EQ(game.prefs().getString("Card2"), card);

        Fight again(sameStore(game.prefs()));
        // The names alone do not prove the restore: a card that cannot be found is replaced by a
        // drawn one, which may happen to be the same card. That case prints a line naming the key,
        // so the absence of Card2 from the output settles it.
        testing::internal::CaptureStderr();
        again.frames(1);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(handNames(again), handNames(game));
        EXPECT_THAT(err, testing::Not(testing::HasSubstr("Card2"))) << "not drawn afresh";
    }
}

// The first save fills three places; the second must overwrite them all with None, or the dead row
// would come back in the next launch.
TEST_F(SavedRun, AnEmptyRowAfterARowOfThreeStoresNoEnemyAndRestoresNone)
{
    Fight game;
    dealFirstFloor(game);
    clearRow(game);
    for (const char* kind : {"Slime", "Zombie", "Troll"}) addEnemy(game, std::string("Cards/Enemies/") + kind, 4, 0, 0);
    game.frames(1);
    SaveScript::SaveGame(&game.tree());
    clearRow(game);
    game.frames(1);
    SaveScript::SaveGame(&game.tree());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(game.prefs().getString("Enemy" + std::to_string(i)), "None");
    EXPECT_EQ(game.prefs().getInt("EnemyCount"), 0);

    Fight again(sameStore(game.prefs()));
    again.frames(1);
    // Stricter than counting the living: the row must have no child node at all.
    EXPECT_EQ(again.row()->childCount(), 0u);
    EXPECT_EQ(again.fm().CurrentTurn, "Player");
}

TEST_F(SavedRun, ASaveWhileTheDoorsAreShownComesBackAsAnEmptyRowInThePlayersTurn)
{
    Fight game;
    dealFirstFloor(game);
    // Zero health kills the enemies by the game's own rules, unlike `clearRow`, so waiting
    // afterwards leads on to the doors.
    for (Node* enemy : Fight::living(game.row())) enemy->get<EnemyStats>()->Health = 0;
    game.frames(2);
    game.tap("Player/HUD/Willpower/Card");
    game.seconds(1.6);
    ASSERT_EQ(game.fm().CurrentTurn, "ChoosingMap");
    ASSERT_TRUE(game.node("Map")->activeSelf());
    // The test never calls `SaveGame`; these keys come from the game's own save. A key never
    // written would read as the empty string, so None shows that a save took place.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(game.prefs().getString("Enemy" + std::to_string(i)), "None");

    Fight again(sameStore(game.prefs()));
    again.frames(1);
    EXPECT_EQ(again.fm().CurrentTurn, "Player");
    EXPECT_TRUE(Fight::living(again.row()).empty());
    EXPECT_FALSE(again.node("Map")->activeSelf());
    // The doors come back once the player waits.
    again.tap("Player/HUD/Willpower/Card");
    again.seconds(1.6);
    EXPECT_EQ(again.fm().CurrentTurn, "ChoosingMap");
    EXPECT_TRUE(again.node("Map")->activeSelf());
    EXPECT_GT(Fight::living(again.node("Map")).size(), 1u) << "doors besides the background";
}

// Follows the game's own path into the shop: floor 19 is cleared, a door is chosen, and the deal
// of floor 20 saves. The restored launch must open the shop again by itself.
TEST_F(SavedRun, ASaveInTheShopOfFloorTwentyReopensTheShopOneSecondAfterTheRestore)
{
    Fight game;
    dealFirstFloor(game);
    game.stats().FloorCount = 19;
    for (Node* enemy : Fight::living(game.row())) enemy->get<EnemyStats>()->Health = 0;
    game.frames(2);
    game.tap("Player/HUD/Willpower/Card");
    game.seconds(1.6);
    game.tap(Fight::living(game.node("Map")).back());  // a door
    game.seconds(3.2);                                 // the deal opens the shop and saves
    ASSERT_TRUE(game.node("Shop")->activeSelf());
    ASSERT_EQ(game.prefs().getInt("LastFloorOn"), 20);

    Fight again(sameStore(game.prefs()));
    again.frames(1);
    Node* shopPanel = again.node("Shop");
    // The two waits close in on the one-second delay: at 0.9 the shop is still shut, and at 1.05,
    // plus the first frame, it is open.
    again.seconds(0.9);
    EXPECT_FALSE(shopPanel->activeSelf());
    again.seconds(0.15);
    EXPECT_TRUE(shopPanel->activeSelf());
}

TEST_F(SavedRun, AnOrdinaryFloorKeepsTheShopClosed)
{
    Fight game;
    dealFirstFloor(game);
    game.stats().FloorCount = 21;
    SaveScript::SaveGame(&game.tree());

    Fight again(sameStore(game.prefs()));
    // Twice the delay after which a shop floor opens its shop, so a late opening would be seen
    // too.
    again.seconds(2);
    EXPECT_FALSE(again.node("Shop")->activeSelf());
}

TEST_F(SavedRun, UnknownEnemyNamesAreLeftOutWithOneLineEachAndTheRestComesBack)
{
    Fight game;
    dealFirstFloor(game);
    clearRow(game);
    addEnemy(game, "Cards/Enemies/Slime", 3, 0, 0);
    addEnemy(game, "Cards/Enemies/Ghost", 2, 0, 0);
    addEnemy(game, "Cards/Enemies/Zombie", 6, 0, 0);
    addEnemy(game, "Cards/Enemies/Troll", 9, 0, 0);
    game.frames(1);
    game.stats().Health = 6;
    SaveScript::SaveGame(&game.tree());

    // A hand-edited save: a kind that does not exist, a path that tries to leave the templates,
    // and a key that has gone missing (it reads as the empty string).
    auto damaged = sameStore(game.prefs());
    damaged->setString("Enemy1", "Dragon");
    damaged->setString("Enemy2", "../../scenes/Game");
    damaged->deleteKey("Enemy3");

    Fight again(std::move(damaged));
    // Capturing starts after the launch is built, so only what the restoring frame prints is
    // counted.
    testing::internal::CaptureStderr();
    again.frames(1);
    std::string err = testing::internal::GetCapturedStderr();

    std::vector<Node*> row = Fight::living(again.row());
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0]->get<EnemyStats>()->displayName(), "Slime");
    // The count of four still stands, so the Slime keeps the first of four places and is not
    // centred like a lone enemy.
    EXPECT_EQ(row[0]->rect.anchorMin, (Vec2{0.025f, 0.4f})) << "still placed as the first of four";
    EXPECT_EQ(again.stats().Health, 6);
    EXPECT_EQ(again.fm().CurrentTurn, "Player");
    for (const char* key : {"Enemy1", "Enemy2", "Enemy3"}) EXPECT_THAT(err, testing::HasSubstr(key));
    // Exactly one line for each name left out; any other output in that frame fails the test as
    // well.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
}

// The row is laid out for the stored count, raised where needed to reach the last enemy that
// really came back, and never for more than four places.
TEST_F(SavedRun, AnEnemyCountThatDoesNotFitTheRestoredPlacesIsWidenedToFitThemAndNoFurther)
{
    Fight game;
    dealFirstFloor(game);
    clearRow(game);
    addEnemy(game, "Cards/Enemies/Slime", 3, 0, 0);
    addEnemy(game, "Cards/Enemies/Ghost", 2, 0, 0);
    game.frames(1);
    SaveScript::SaveGame(&game.tree());

    struct Case {
        const char* name;
        std::function<void(Preferences&)> damage;
        float x0, x1;  // where the Slime and the Ghost come back
    };
    // With two places the enemies start at 0.17 and 0.53, with four at 0.025 and 0.275. A missing
    // count is raised to 2, because the Ghost is in the second place; a count of 9 is held to
    // four. The Dragon in the fourth place is not restored, so it does not widen the row.
    const Case cases[] = {
        {"count missing", [](Preferences& s) { s.deleteKey("EnemyCount"); }, 0.17f, 0.53f},
        {"count too large", [](Preferences& s) { s.setInt("EnemyCount", 9); }, 0.025f, 0.275f},
        {"a free place's name missing", [](Preferences& s) { s.deleteKey("Enemy2"); }, 0.17f, 0.53f},
        {"an unknown kind behind a missing count",
         [](Preferences& s) {
             s.deleteKey("EnemyCount");
             s.setString("Enemy3", "Dragon");
         },
         0.17f, 0.53f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken afresh from the undamaged save each time, so the damage of one case does not carry
        // over into the next.
        auto damaged = sameStore(game.prefs());
        c.damage(*damaged);
        Fight again(std::move(damaged));
        // Some cases print lines about names left out. They are caught only to keep the test's
        // output quiet; their wording is not checked here.
        testing::internal::CaptureStderr();
        again.frames(1);
        testing::internal::GetCapturedStderr();
        std::vector<Node*> row = Fight::living(again.row());
        ASSERT_EQ(row.size(), 2u);
        EXPECT_EQ(row[0]->rect.anchorMin, (Vec2{c.x0, 0.4f}));
        EXPECT_EQ(row[1]->rect.anchorMin, (Vec2{c.x1, 0.4f}));
    }
}

TEST_F(SavedRun, ACardNameWithNoTemplateIsReplacedByADrawnCard)
{
    Fight game;
    dealFirstFloor(game);
    SaveScript::SaveGame(&game.tree());
    auto damaged = sameStore(game.prefs());
    damaged->setString("Card3", "Excalibur");
    damaged->setInt("Card3Floors", 8);

    Fight again(std::move(damaged));
    testing::internal::CaptureStderr();
    again.frames(1);
    std::string err = testing::internal::GetCapturedStderr();

    std::vector<Node*> hand = Fight::living(again.hand());
    ASSERT_EQ(hand.size(), 5u);
    // The replacement is drawn at random, so the test can only ask that it is a card with a
    // template, in the same slot.
    EXPECT_TRUE(again.session->templates().exists("Cards/Actions/" + realName(hand[3])));
    EXPECT_THAT(err, testing::HasSubstr("Card3"));
}

TEST_F(SavedRun, TheDeathResetSavesTheNewHandNotTheOneItReplaces)
{
    // In both arrangements of the hand.
    for (int tiled : {0, 1}) {
        SCOPED_TRACE(tiled ? "tiled hand" : "fanned hand");
        // The setting is in the store before the launch, so the game starts in that arrangement of
        // the hand.
        auto store = std::make_unique<MemoryPreferences>();
        store->setInt("SpacedAttackHand", tiled);
        Fight game(std::move(store));
        dealFirstFloor(game);
        game.stats().Health = 0;
        game.frames(1);  // the reset redraws all five cards and saves in this same frame
        std::vector<std::string> saved;
        for (int i = 0; i < 5; ++i) saved.push_back(game.prefs().getString("Card" + std::to_string(i)));
        EXPECT_EQ(saved, handNames(game));
        // Full health in the store, not 0, shows that the save was made after the reset.
        EXPECT_EQ(game.prefs().getInt("PlayerHealth"), 10);

        Fight again(sameStore(game.prefs()));
        again.frames(1);
        EXPECT_EQ(handNames(again), saved) << "and the next launch deals the same hand in the same slots";
    }
}

TEST_F(SavedRun, TheSaveOfADeathHoldsNoneOfTheDeadRunsEnemies)
{
    Fight game;
    dealFirstFloor(game);
    // Without a living enemy before the death, the checks for None below would prove nothing.
    ASSERT_FALSE(Fight::living(game.row()).empty());
    game.stats().Health = 0;
    game.frames(1);  // the reset saves in this frame; the next floor is not dealt for another second

    EXPECT_EQ(game.prefs().getInt("EnemyCount"), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(game.prefs().getString("Enemy" + std::to_string(i)), "None");
    Fight again(sameStore(game.prefs()));
    again.frames(1);
    EXPECT_TRUE(Fight::living(again.row()).empty());
    EXPECT_EQ(again.stats().Health, 10);
}

TEST_F(SavedRun, QuittingFlushesTheStore)
{
    Fight game;
    game.frames(1);
    game.prefs().setInt("PlayerHealth", 3);
    // The store must have an unwritten change first, or the check after the quit would pass even
    // if nothing was flushed.
    ASSERT_TRUE(game.prefs().dirty());
    game.tree().quit();  // the behaviours' own quit, before the session's last flush
    EXPECT_FALSE(game.prefs().dirty());
}

}  // namespace
}  // namespace mh::test
