#include "engine/SceneLoadsFixture.h"
#include "scene/SceneFile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mh {
namespace {

TEST_F(SceneLoads, AFailedBackgroundLoadIsReportedInOneLineAndTheSceneStays)
{
    for (int index : {2, 7, -1}) {
        auto op = tree().loadSceneAsync(index);
        op->finish();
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
