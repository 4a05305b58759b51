#include "sim/BotInput.h"
#include "game/FightFixture.h"
#include "sim/Simulator.h"

#include <gtest/gtest.h>

#include <functional>

namespace mh::test {
namespace {

class BotPresses : public testing::Test {
protected:
    BotPresses() { game.begin({"Slime", "Skeleton"}); }
    Fight game;
    sim::BotInput input{game.tree()};
};

// A press is queued only for what a player could reach on the screen as it stands.
TEST_F(BotPresses, ReachesOnlyShownButtonsByTheirKeysOrATap)
{
    struct Case {
        const char* what;
        std::function<Node*()> target;
        const char* key;
        bool accepted;
        const char* reason;
    };
    const Case cases[] = {
        {"the will bar by Space", [&] { return game.node("Player/HUD/Willpower/Card"); }, "Space", true, ""},
        {"the enemy on the left by Q", [&] { return game.enemyNode(0); }, "Q", true, ""},
        {"the second enemy by W", [&] { return game.enemyNode(1); }, "W", true, ""},
        {"the crossbow tapped", [&] { return game.node("Player/HUD/Crossbow"); }, "", true, ""},
        {"the first enemy by the key of the second", [&] { return game.enemyNode(0); }, "W", false, "does not reach"},
        {"a good in the hidden shop", [&] { return game.node("Shop/Background/Shop/HealthPotion"); }, "", false,
         "not shown"},
        {"a label with no button", [&] { return game.node("Player/HUD/Health"); }, "", false, "not a button"},
        {"nothing at all", [] { return nullptr; }, "", false, "no such node"},
    };
    for (const Case& c : cases) {
        std::size_t before = input.refusals().size();
        EXPECT_EQ(input.press(c.target(), c.key), c.accepted) << c.what;
        if (c.accepted) continue;
        ASSERT_EQ(input.refusals().size(), before + 1) << c.what;
        EXPECT_NE(input.refusals().back().reason.find(c.reason), std::string::npos)
            << c.what << ": " << input.refusals().back().reason;
    }
}

// The number keys count the cards from the left of the screen, not in the hand's child order.
TEST_F(BotPresses, EveryCardInTheHandIsReachedByANumberKey)
{
    for (std::size_t i = 0; i < game.hand()->childCount(); ++i) {
        std::size_t before = input.presses();
        EXPECT_TRUE(input.pressByOneOf(game.hand()->child(i), "12345")) << i;
        EXPECT_EQ(input.presses(), before + 1);
    }
    EXPECT_TRUE(input.refusals().empty());
}

TEST_F(BotPresses, ACardUnderAnOpenPanelCannotBeTapped)
{
    game.tap("Player/HUD/OpenInventory");
    ASSERT_TRUE(game.node("Inventory")->activeInHierarchy());
    EXPECT_FALSE(input.press(game.hand()->child(0)));
    EXPECT_FALSE(input.pressByOneOf(game.hand()->child(0), "12345"));
    EXPECT_TRUE(input.press(game.node("Inventory/Main/Exit"), "Escape"));
}

TEST_F(BotPresses, AnAcceptedPressActsThroughTheClickQueueOnTheNextFrame)
{
    Node* card = game.give(0, "Slash");  // an attack stays selected until it has a target
    ASSERT_TRUE(input.pressByOneOf(card, "12345"));
    EXPECT_NE(game.attack().ActiveCard.get(), card);  // nothing happens before the frame
    game.frames(1);
    EXPECT_EQ(game.attack().ActiveCard.get(), card);
}

// Whole runs with each bot: every press they make lands on a shown, reachable button (a refused
// press would stop the run with a violation), and they play cards, shoot and take doors.
TEST(Bots, PlayWholeRunsPressingOnlyWhatAPlayerCould)
{
    for (const char* bot : {"newcomer", "careful"}) {
        sim::SimOptions options;
        options.runs = 3;
        options.bot = bot;
        options.seed = 5;
        options.maxFloor = 3;
        auto records = sim::Simulator(options).playAll();
        ASSERT_EQ(records.size(), 3u) << bot;
        int played = 0;
        for (const auto& r : records) {
            EXPECT_EQ(r.violation, "") << bot;
            for (const auto& [card, n] : r.cardsPlayed) played += card == "Wait" ? 0 : n;
        }
        EXPECT_GT(played, 0) << bot;
        if (std::string(bot) == "careful") {
            int shots = 0;
            for (const auto& r : records) shots += r.cardsPlayed.count("Crossbow") ? r.cardsPlayed.at("Crossbow") : 0;
            EXPECT_GT(shots, 0);
        }
    }
}

}  // namespace
}  // namespace mh::test
