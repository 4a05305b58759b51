#include "FightFixture.h"

#include "platform/AdService.h"
#include "platform/Preferences.h"

#include <string>
#include <vector>

namespace mh::test {
namespace {

struct HighscoreCase {
    const char* name;
    int stored;  // -1: no highscore yet
    int floor;   // the floor being dealt
    int storedAfter;
};

class Highscore : public testing::TestWithParam<HighscoreCase> {};

TEST_P(Highscore, KeepsTheBestFloorDealtAndShowsIt)
{
    const HighscoreCase& c = GetParam();
    Fight game;
    game.begin({"HugeRat"});
    game.prefs().deleteKey("BETA_Highscore");
    if (c.stored >= 0) game.prefs().setInt("BETA_Highscore", c.stored);
    game.stats().FloorCount = c.floor - 1;
    game.fm().CurrentTurn = "None";
    game.frames(1);

    EXPECT_EQ(game.prefs().hasKey("BETA_Highscore"), c.stored >= 0 || c.floor > 0);
    EXPECT_EQ(game.prefs().getInt("BETA_Highscore"), c.storedAfter);
    game.seconds(0.1);
    EXPECT_EQ(game.fm().HighscoreText->text, "Highscore: " + std::to_string(c.storedAfter));
}

const HighscoreCase kHighscores[] = {
    {"ANewBest", 5, 7, 7},
    {"BelowTheBest", 12, 3, 12},
    {"FloorZeroWritesNothing", -1, 0, 0},
    {"TheFirstFloorAfterNone", -1, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(Floors, Highscore, testing::ValuesIn(kHighscores), [](const auto& i) { return i.param.name; });

// An advertising service that has nothing ready keeps being asked, and the game goes on meanwhile.
TEST(DeathAdvert, PollsUntilTheServiceHasOneReady)
{
    Fight game;
    game.begin({"HugeRat"});
    game.root()->addChild(std::make_unique<Node>("Advertisement"));  // another advert is up
    game.stats().Health = 0;
    game.frames(1);
    EXPECT_TRUE(game.fm().ShownAd);

    game.seconds(5);
    EXPECT_EQ(game.session->ads().shownCount(), 0);
    EXPECT_EQ(game.stats().FloorCount, 1);
    EXPECT_FALSE(Fight::living(game.row()).empty()) << "the new run's floor is dealt while the request waits";

    game.tree().destroy(game.root()->child("Advertisement"));
    game.seconds(0.3);
    EXPECT_EQ(game.session->ads().shownCount(), 1);
    EXPECT_EQ(game.session->ads().lastShown(), "OnDeathAdvertisement");
}

// An advertising service that has its advert ready only from the given ask on, and notes when it
// was asked and what it showed.
class CountingAds final : public AdService {
public:
    explicit CountingAds(int readyOnAsk) : readyOnAsk_(readyOnAsk) {}
    void initialize(const std::string&, bool) override {}
    bool isReady(const std::string&) override
    {
        asked.push_back(tree ? tree->time() : -1);
        return static_cast<int>(asked.size()) >= readyOnAsk_;
    }
    void show(const std::string& placement) override { shown.push_back(placement); }

    SceneTree* tree = nullptr;  // the clock the asks are noted by
    std::vector<double> asked;
    std::vector<std::string> shown;

private:
    int readyOnAsk_;
};

TEST(DeathAdvert, AsksEveryQuarterSecondAndClearsTheRequestWhenShown)
{
    CountingAds ads(4);  // outlives the game that is given it
    Fight game;
    game.begin({"HugeRat"});
    ads.tree = &game.tree();
    game.session->services().ads = &ads;
    game.stats().Health = 0;
    game.frames(1);
    ASSERT_EQ(ads.asked.size(), 1u) << "the first ask comes at once";
    EXPECT_TRUE(game.fm().ShownAd);

    game.seconds(0.8);
    ASSERT_EQ(ads.asked.size(), 4u);
    for (std::size_t i = 1; i < ads.asked.size(); ++i)
        EXPECT_NEAR(ads.asked[i] - ads.asked[i - 1], 0.25, Headless::kFrame / 2) << "ask " << i;
    EXPECT_EQ(ads.shown, std::vector<std::string>{"OnDeathAdvertisement"});
    // Shown while the new run's floor is still being dealt: the request itself clears the flag.
    EXPECT_TRUE(game.fm().Spawning);
    EXPECT_FALSE(game.fm().ShownAd);

    game.seconds(1);
    EXPECT_EQ(ads.asked.size(), 4u) << "no more asks once shown";
}

}  // namespace
}  // namespace mh::test
