/*
 * Plays the title scene without a display and checks its labels, its two load buttons and its
 * start advert. The fixture puts SteppedLoading in place of the session's scene loading, so a tap
 * only leaves a LoadOperation in started. The test then moves its progress, or ends it with
 * finish() or fail(), and runs a frame for the title to react. CountingAds does the same for
 * adverts by deciding at which question one is ready. The highscore and saved-run tests use
 * sessions of their own with the ordinary services.
 */
#include "frontend/ManageTitleScreen.h"
#include "platform/AdService.h"
#include "platform/SceneLoading.h"
#include "scene/FileSceneLoading.h"
#include "support/HeadlessFixture.h"

#include "state/PlayerStats.h"
#include "state/SaveScript.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mh {
namespace {

// Background loads whose progress and end the test decides; loads by name go to the real files.
class SteppedLoading final : public SceneLoading {
public:
    explicit SteppedLoading(FileSceneLoading& files) : files_(files) {}

    std::unique_ptr<Node> load(const std::string& name) override { return files_.load(name); }
    // The operation is shared between the caller and started, so what the test writes into it is
    // what the title reads on its next frame. Nothing moves it forward by itself.
    std::shared_ptr<LoadOperation> loadAsync(int buildIndex) override
    {
        auto op = std::make_shared<LoadOperation>();
        op->sceneName = files_.nameOf(buildIndex);
        requested.push_back(buildIndex);
        started.push_back(op);
        return op;
    }
    std::string nameOf(int buildIndex) const override { return files_.nameOf(buildIndex); }

    // Loads the scene on the spot and marks the operation done. The title changes scene only when
    // the next frame runs.
    void finish(LoadOperation& op)
    {
        op.result = files_.load(op.sceneName);
        op.progress = 1;
        op.done = true;
    }
    // Leaves progress and result as they were, which lets a test check that the last percentage
    // stays on the button.
    void fail(LoadOperation& op)
    {
        op.error = "damaged";
        op.done = true;
    }

    // Runs parallel to started: requested[i] is the build index that started[i] was made for.
    std::vector<int> requested;
    std::vector<std::shared_ptr<LoadOperation>> started;

private:
    FileSceneLoading& files_;
};

// Ready from the n-th question on; counts questions and shows.
class CountingAds final : public AdService {
public:
    explicit CountingAds(int readyOnCheck) : readyOnCheck_(readyOnCheck) {}
    void initialize(const std::string& id, bool test) override
    {
        gameId = id;
        testMode = test;
        ++initialized;
    }
    bool isReady(const std::string& placement) override
    {
        asked.push_back(placement);
        // The present question is already counted, so with readyOnCheck_ at 5 the first four
        // answers are false and the fifth is true.
        return static_cast<int>(asked.size()) >= readyOnCheck_;
    }
    void show(const std::string& placement) override { shown.push_back(placement); }

    std::string gameId;
    // Starts as true so that finding it false proves initialize() was called with test mode off.
    bool testMode = true;
    int initialized = 0;
    std::vector<std::string> asked;
    std::vector<std::string> shown;

private:
    int readyOnCheck_;
};

struct TitleScreen : ::testing::Test {
    test::Headless h;
    // Must follow h, since it keeps a reference to the loader that belongs to h's session.
    SteppedLoading loading{h.session->scenes()};

    void start()
    {
        // Set before the scene starts, so that the title uses this loader from its first frame.
        h.session->services().scenes = &loading;
        h.start("Title");
        h.frames(1);
    }
    std::string label(const std::string& path) { return h.node(path)->text()->text; }
};

TEST(TitleScreenHighscore, ShowsTheStoredHighscore)
{
    struct Case {
        bool stored;
        int value;
        const char* shown;
    };
    // A highscore never stored and a stored 0 must read the same.
    for (const Case& c : {Case{false, 0, "Highscore: 0"}, Case{true, 0, "Highscore: 0"}, Case{true, 137, "Highscore: 137"}}) {
        test::Headless fresh;
        if (c.stored) fresh.prefs().setInt("BETA_Highscore", c.value);
        fresh.start("Title");
        fresh.frames(1);
        EXPECT_EQ(fresh.node("Highscore")->text()->text, c.shown) << "stored " << c.stored << " " << c.value;
    }
}

// Endless Mode says whether it goes on with the saved run (as the game left it) or starts anew.
TEST(TitleScreenRun, EndlessModeSaysWhetherItContinuesASavedRun)
{
    test::Headless fresh;
    fresh.start("Title");
    fresh.frames(1);
    EXPECT_EQ(fresh.node("Gate/EndlessMode/RunState")->text()->text, "New run");

    test::Headless played;
    played.start("Game");
    played.seconds(2.5);
    played.node("Player")->get<PlayerStats>()->FloorCount = 12;
    SaveScript::SaveGame(&played.tree());
    // The same session goes back to the title, so the run just saved is still in its preferences.
    played.start("Title");
    played.frames(1);
    EXPECT_EQ(played.node("Gate/EndlessMode/RunState")->text()->text, "Continue: floor 12");
}

TEST_F(TitleScreen, EndlessModeShowsWholePercentagesAndLoadsOnce)
{
    start();
    h.tap("Gate/EndlessMode");
    // Build index 1 is the Game scene and 2 the Tutorial, as the scene names after finish() show
    // in the tests below.
    ASSERT_EQ(loading.requested, std::vector<int>{1});
    LoadOperation& op = *loading.started[0];
    EXPECT_EQ(label("Gate/EndlessMode/Text"), "Loaded: 0%");

    struct Step {
        float progress;
        const char* shown;
    };
    // Percentages are cut, not rounded: 0.999 is 99.9 percent and shows 99%, so 100% cannot appear
    // early. The step from 0.5 down to 0.07 shows that the label follows the operation even
    // backwards.
    for (const Step& s : {Step{0.5f, "Loaded: 50%"}, Step{0.07f, "Loaded: 7%"}, Step{0.999f, "Loaded: 99%"},
                          Step{0.9999999f, "Loaded: 99%"}}) {
        op.progress = s.progress;
        h.frames(1);
        EXPECT_EQ(label("Gate/EndlessMode/Text"), s.shown) << "progress " << s.progress;
    }

    h.tap("Gate/EndlessMode");
    h.tap("Gate/EndlessMode");
    EXPECT_EQ(loading.requested, std::vector<int>{1}) << "a press while the game loads must start nothing";
    EXPECT_EQ(label("Gate/StoryMode/Text"), "Tutorial");
}

TEST_F(TitleScreen, TutorialButtonLoadsTheTutorialAndEveryPressStartsALoad)
{
    start();
    h.tap("Gate/StoryMode");
    h.tap("Gate/StoryMode");
    EXPECT_EQ(loading.requested, (std::vector<int>{2, 2}));
    // The second press replaced the first load as the one being followed, so its progress is the
    // one shown.
    loading.started[1]->progress = 0.25f;
    h.frames(1);
    EXPECT_EQ(label("Gate/StoryMode/Text"), "Loaded: 25%");
    EXPECT_EQ(label("Gate/EndlessMode/Text"), "Endless Mode");

    loading.finish(*loading.started[1]);
    h.frames(1);
    EXPECT_EQ(h.tree().sceneName(), "Tutorial");
    EXPECT_NE(h.root()->behaviourByType("Tutorial"), nullptr);
}

TEST_F(TitleScreen, AFailedLoadLeavesTheTitleAndItsLastReadOutAndTheButtonTriesAgain)
{
    start();
    h.tap("Gate/EndlessMode");
    LoadOperation& op = *loading.started[0];
    op.progress = 0.4f;
    h.frames(1);
    loading.fail(op);
    h.frames(1);
    // The failed operation is no longer followed: a later change to its progress must not reach
    // the label, which stays at 40%.
    op.progress = 0.8f;
    h.frames(3);
    EXPECT_EQ(h.tree().sceneName(), "Title");
    EXPECT_EQ(label("Gate/EndlessMode/Text"), "Loaded: 40%");

    // The next press loads again, and while that load runs a press still starts nothing.
    h.tap("Gate/EndlessMode");
    h.tap("Gate/EndlessMode");
    ASSERT_EQ(loading.requested, (std::vector<int>{1, 1}));
    EXPECT_EQ(label("Gate/EndlessMode/Text"), "Loaded: 0%");
    loading.finish(*loading.started[1]);
    h.frames(1);
    EXPECT_EQ(h.tree().sceneName(), "Game");
}

TEST_F(TitleScreen, AGameLoadOvertakenByAFailedTutorialLoadFreesEndlessModeToo)
{
    start();
    h.tap("Gate/EndlessMode");
    h.tap("Gate/StoryMode");  // the later load is the one the title waits for
    // The Game load ends well, but the title is following the tutorial load by now and must stay
    // where it is.
    loading.finish(*loading.started[0]);
    h.frames(1);
    loading.fail(*loading.started[1]);
    h.frames(2);
    ASSERT_EQ(h.tree().sceneName(), "Title");
    h.tap("Gate/EndlessMode");
    // The third request shows that the overtaken load did not leave Endless Mode blocked.
    EXPECT_EQ(loading.requested, (std::vector<int>{1, 2, 1}));
}

TEST_F(TitleScreen, StartAdvertIsShownOnTheFirstReadyCheckAndOnlyOnce)
{
    CountingAds ads(5);
    h.session->services().ads = &ads;
    start();
    EXPECT_EQ(ads.initialized, 1);
    EXPECT_EQ(ads.gameId, h.session->adGameId());
    EXPECT_FALSE(ads.testMode);

    // Four questions come within 0.9 seconds and the fifth by 1.1, as a check every 0.2 seconds
    // gives.
    h.seconds(0.9);
    EXPECT_EQ(ads.asked.size(), 4u);
    EXPECT_TRUE(ads.shown.empty());
    h.seconds(0.2);
    EXPECT_EQ(ads.asked, std::vector<std::string>(5, "StartAdvertisement"));
    EXPECT_EQ(ads.shown, std::vector<std::string>{"StartAdvertisement"});
    // After the advert has been shown the asking stops too, so both counts stand still.
    h.seconds(3);
    EXPECT_EQ(ads.asked.size(), 5u);
    EXPECT_EQ(ads.shown.size(), 1u);
}

TEST_F(TitleScreen, HouseAdvertCoversTheTitleOnceAndCanBeClosed)
{
    // No CountingAds here: the session's own advert service puts an Advertisement node over the
    // title.
    start();
    h.seconds(1);
    ASSERT_NE(h.root()->child("Advertisement"), nullptr);
    EXPECT_EQ(h.session->ads().lastShown(), "StartAdvertisement");
    h.tap("Advertisement/Close");
    h.frames(1);
    EXPECT_EQ(h.root()->child("Advertisement"), nullptr);
    h.seconds(3);
    EXPECT_EQ(h.session->ads().shownCount(), 1);
    EXPECT_EQ(h.root()->child("Advertisement"), nullptr);
}

}  // namespace
}  // namespace mh
