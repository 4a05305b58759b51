#include "app/GameSession.h"
#include "scene/SceneFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <future>
#include <thread>

namespace mh {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct SceneLoads : ::testing::Test {
    test::TempDir dir;
    std::unique_ptr<GameSession> session;

    void SetUp() override
    {
        dir.write("scenes/index.json", R"({"scenes": ["Title", "Deep", "Broken"]})");
        dir.write("scenes/Title.json", R"({"name": "Title", "children": [{"name": "Banner"}]})");
        dir.write("scenes/Deep.json", R"({"name": "Deep", "children": [{"name": "A"}, {"name": "B"}]})");
        dir.write("scenes/Broken.json", R"({"name": "Broken", "children": [{"name": "A", "colour": 1}]})");
        std::filesystem::create_directories(dir / "templates");
        SessionConfig config;
        config.assets = dir.path();
        session = std::make_unique<GameSession>(std::move(config));
        session->start("Title");
    }
    SceneTree& tree() { return session->tree(); }
};

TEST_F(SceneLoads, BackgroundLoadReportsProgressAndSwapsAtTheEndOfAFrameOnceDone)
{
    // A stage that holds the load half way, so the fraction can be read while it is under way.
    std::promise<void> release;
    auto released = release.get_future().share();
    session->scenes().addStage([released](const std::function<void(float)>& progress) {
        progress(0.5f);
        released.wait();
        progress(1.0f);
    });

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
    op->worker.wait();
    EXPECT_TRUE(op->done.load());
    EXPECT_FLOAT_EQ(op->progress.load(), 1.0f);
    EXPECT_EQ(tree().root()->name(), "Title");
    session->frame(kFrame);
    EXPECT_EQ(tree().sceneName(), "Deep");
    EXPECT_EQ(tree().root()->name(), "Deep");
    EXPECT_EQ(tree().root()->childCount(), 2u);
}

TEST_F(SceneLoads, AFailedBackgroundLoadIsReportedInOneLineAndTheSceneStays)
{
    for (int index : {2, 7, -1}) {
        auto op = tree().loadSceneAsync(index);
        op->worker.wait();
        ::testing::internal::CaptureStderr();
        session->frame(kFrame);
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << index << ": " << err;
        EXPECT_FALSE(op->error.empty()) << index;
        EXPECT_EQ(tree().sceneName(), "Title") << index;
        EXPECT_NE(tree().root()->child("Banner"), nullptr) << index;
    }
}

TEST_F(SceneLoads, LoadByNameReadsAtOnceAndReplacesAtTheEndOfTheFrame)
{
    tree().loadScene("Deep");
    EXPECT_EQ(tree().root()->name(), "Title");
    session->frame(kFrame);
    EXPECT_EQ(tree().root()->name(), "Deep");
    EXPECT_EQ(tree().sceneName(), "Deep");
    EXPECT_THROW(tree().loadScene("Nowhere"), SceneError);
    EXPECT_THROW(tree().loadScene("Broken"), SceneError);
    EXPECT_THROW(tree().loadScene("../scenes/Deep"), SceneError);
    session->frame(kFrame);
    EXPECT_EQ(tree().sceneName(), "Deep");
}

}  // namespace
}  // namespace mh
