#include "engine/SceneLoadsFixture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace mh {
namespace {

// Without threads a background load runs a slice of its steps before each frame: the progress
// counts up frame by frame, and no frame takes on more than its slice.
TEST_F(SceneLoads, ABackgroundLoadIsSpreadOverFramesAndTheProgressCountsUp)
{
    constexpr int kSteps = 40;
    int stepsRun = 0;
    session->scenes().addStage([&stepsRun] {
        // Each step lasts at least 1 ms, so a 5 ms slice holds five at most.
        std::vector<LoadStep> steps(kSteps, [&stepsRun] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
            while (std::chrono::steady_clock::now() < until) {}
            ++stepsRun;
        });
        return steps;
    });

    auto op = tree().loadSceneAsync(1);
    EXPECT_EQ(op->progress.load(), 0.0f) << "nothing runs before a frame";
    float last = 0.0f;
    int frames = 0;
    while (!op->done.load() && frames < 1000) {
        const int before = stepsRun;
        session->frame(kFrame);
        ++frames;
        EXPECT_LE(stepsRun - before, 5) << "frame " << frames;
        EXPECT_GT(op->progress.load(), last) << "frame " << frames;
        last = op->progress.load();
        if (!op->done.load()) EXPECT_EQ(tree().sceneName(), "Title") << "nothing is swapped in before the end";
    }
    EXPECT_TRUE(op->done.load());
    EXPECT_EQ(stepsRun, kSteps);
    EXPECT_GE(frames, kSteps / 5);
    EXPECT_FLOAT_EQ(op->progress.load(), 1.0f);
    session->frame(kFrame);
    EXPECT_EQ(tree().sceneName(), "Deep");
    EXPECT_EQ(tree().root()->childCount(), 2u);
}

TEST_F(SceneLoads, FinishRunsWhatIsLeftOfASlicedLoadAtOnce)
{
    int stepsRun = 0;
    session->scenes().addStage([&stepsRun] { return std::vector<LoadStep>(10, [&stepsRun] { ++stepsRun; }); });
    auto op = tree().loadSceneAsync(1);
    op->finish();
    EXPECT_TRUE(op->done.load());
    EXPECT_EQ(stepsRun, 10);
    session->frame(kFrame);
    EXPECT_EQ(tree().sceneName(), "Deep");
}

}  // namespace
}  // namespace mh
