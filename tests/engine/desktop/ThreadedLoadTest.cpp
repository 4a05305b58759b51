/*
 * Holds a background scene load half way on a promise, reads its progress from the test's own
 * thread, then releases it and checks that the new scene comes in with the next frame.
 */
#include "engine/SceneLoadsFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace mh {
namespace {

TEST_F(SceneLoads, BackgroundLoadReportsProgressAndSwapsAtTheEndOfAFrameOnceDone)
{
    // A stage that holds the load half way, so the fraction can be read while it is under way.
    std::promise<void> release;
    // Shared, because the stage and its step each capture a copy, and a plain future can only be
    // moved.
    auto released = release.get_future().share();
    session->scenes().addStage([released] { return std::vector<LoadStep>{[] {}, [released] { released.wait(); }}; });

    auto op = tree().loadSceneAsync(1);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->sceneName, "Deep");
    for (int i = 0; i < 1000 && op->progress.load() < 0.75f; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FLOAT_EQ(op->progress.load(), 0.75f) << "the scene parsed (half), then half of the stage";
    EXPECT_FALSE(op->done.load());
    session->frame(kFrame);
    EXPECT_EQ(tree().sceneName(), "Title") << "nothing is swapped in before the load is done";

    release.set_value();
    // Once finish() returns the load is done, yet the old root stays until a frame runs.
    op->finish();
    EXPECT_TRUE(op->done.load());
    EXPECT_FLOAT_EQ(op->progress.load(), 1.0f);
    EXPECT_EQ(tree().root()->name(), "Title");
    session->frame(kFrame);
    EXPECT_EQ(tree().sceneName(), "Deep");
    EXPECT_EQ(tree().root()->name(), "Deep");
    EXPECT_EQ(tree().root()->childCount(), 2u);
}

}  // namespace
}  // namespace mh
