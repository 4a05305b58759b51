/*
 * Deals one floor per table row, with a chosen award counter and set of locked crossbows, and
 * checks what that deal stores, draws, shows and advertises. The preferences and the queued draw
 * have to be in place before the turn is set to "None", because the single frame after it runs the
 * deal and the award. The checks then follow time: stored values and the notice at once, the
 * button's growth shortly after, and the advert last.
 */
#include "FightFixture.h"

#include "platform/Preferences.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace mh::test {
namespace {

// The order matters: a pick counts through the locked bows in this order, not in the order a row
// lists them. FirstOfAllLocked names SmallCrossbow first, yet its pick of 0 unlocks
// StrongCrossbow.
const std::vector<std::string> kCrossbows = {"BasicCrossbow", "StrongCrossbow", "DoubleCrossbow",
                                             "SmallCrossbow", "FireCrossbow",   "PoisonousCrossbow"};

struct AwardCase {
    const char* name;
    int counterBefore;               // the stored counter before the floor is dealt
    std::vector<std::string> locked;  // the rest are owned
    std::vector<int> pick;           // the draw among the locked ones, when there are several
    std::string unlocked;            // empty: none
    // True only when the award is due and two or more bows were locked; a single locked one is
    // unlocked with no notice.
    bool lootBox;
    // The raised count, less 25 once the award is due: 24 + 1 leaves 0 and 29 + 1 leaves 5, while
    // 22 + 1 stays at 23.
    int counterAfter;
};

class CrossbowAward : public testing::TestWithParam<AwardCase> {};

TEST_P(CrossbowAward, EveryTwentyFifthFloorUnlocksOneCrossbow)
{
    const AwardCase& c = GetParam();
    Fight game;
    game.begin({"HugeRat"});
    for (const std::string& bow : kCrossbows) game.prefs().setInt(bow, bow == "BasicCrossbow" ? 2 : 1);
    // Has to follow the loop above, which would otherwise mark these bows as owned again.
    for (const std::string& bow : c.locked) game.prefs().setInt(bow, 0);
    game.prefs().setInt("BETA_TotalCrossbowHighscore", c.counterBefore);
    const int shownBefore = game.session->ads().shownCount();

    for (int p : c.pick) game.random().pushInt(p);
    const RangeLog& asked = game.logRanges();
    game.fm().CurrentTurn = "None";
    game.frames(1);
    // The award draws first in the deal, and only among several locked crossbows.
    if (c.locked.size() >= 2 && c.counterBefore + 1 >= 25) {
        ASSERT_FALSE(asked.ints.empty());
        EXPECT_EQ(asked.ints.front(), (std::pair<int, int>{0, static_cast<int>(c.locked.size()) - 1}));
    }

    EXPECT_EQ(game.random().pendingInts(), 0u) << "the pick among the locked crossbows was not drawn";
    EXPECT_EQ(game.prefs().getInt("BETA_TotalCrossbowHighscore"), c.counterAfter);
    for (const std::string& bow : kCrossbows) {
        const bool wasLocked = std::find(c.locked.begin(), c.locked.end(), bow) != c.locked.end();
        // BasicCrossbow starts at 2, so this also shows that the award leaves an owned bow's value
        // alone instead of writing 1 over it.
        const int expected = bow == c.unlocked ? 1 : (wasLocked ? 0 : (bow == "BasicCrossbow" ? 2 : 1));
        EXPECT_EQ(game.prefs().getInt(bow), expected) << bow;
    }
    std::vector<Node*> notices = Fight::living(game.node("Player/Notifications"));
    ASSERT_EQ(notices.size(), c.lootBox ? 1u : 0u);
    if (c.lootBox) {
        EXPECT_EQ(notices[0]->child("Text")->text()->text, "New Crossbow Awarded!");
        EXPECT_EQ(notices[0]->child("Picture")->child("Important")->rect.scale, (Vec3{1, 1, 1}));
    }

    // Read after the deal's frame, so the comparison sees only the growth of the next 0.05
    // seconds.
    const float before = game.node("Player/HUD/OpenInventory")->rect.scale.x;
    game.seconds(0.05);
    EXPECT_EQ(game.node("Player/HUD/OpenInventory")->rect.scale.x > before, !c.unlocked.empty())
        << "the inventory button's shine";

    // The start advert is asked for at the same moment, whether or not anything was left to award.
    game.seconds(0.6);
    const bool due = c.counterBefore + 1 >= 25;
    EXPECT_EQ(game.session->ads().shownCount(), shownBefore + (due ? 1 : 0));
    if (due) {
        EXPECT_EQ(game.session->ads().lastShown(), "StartAdvertisement");
    }
}

// clang-format off
const AwardCase kAwards[] = {
    {"NotYetDue", 22, {"StrongCrossbow", "FireCrossbow"}, {}, "", false, 23},
    {"OneOfSeveralLocked", 24, {"StrongCrossbow", "DoubleCrossbow", "SmallCrossbow"}, {1},
     "DoubleCrossbow", true, 0},
    {"FirstOfAllLocked", 24, {"SmallCrossbow", "StrongCrossbow", "DoubleCrossbow", "FireCrossbow",
                              "PoisonousCrossbow"}, {0}, "StrongCrossbow", true, 0},
    {"TheLastOneLockedWithoutALootBox", 24, {"PoisonousCrossbow"}, {}, "PoisonousCrossbow", false, 0},
    {"NothingLeftToAward", 24, {}, {}, "", false, 0},
    {"ACounterAboveKeepsTheRest", 29, {"FireCrossbow", "SmallCrossbow"}, {0}, "SmallCrossbow", true, 5},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Locks, CrossbowAward, testing::ValuesIn(kAwards), [](const auto& i) { return i.param.name; });

}  // namespace
}  // namespace mh::test
