/*
 * Compares the ways a scene can be loaded: in the background, in steps, or at once by name. In the
 * session tests a loaded scene replaces the current one during a frame, and a failed load leaves
 * the current one in place. SceneBuild is checked against loadSceneFile() on the game's real
 * scenes, for the same tree and the same error text.
 */
#include "engine/SceneLoadsFixture.h"
#include "scene/SceneFile.h"
#include "scene/Templates.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace mh {
namespace {

TEST_F(SceneLoads, AFailedBackgroundLoadIsReportedInOneLineAndTheSceneStays)
{
    // Index 2 is the broken scene; 7 and -1 lie outside the list of three.
    for (int index : {2, 7, -1}) {
        auto op = tree().loadSceneAsync(index);
        // Ends the background work first, so the failure is reported inside the captured frame.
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

// A load spread over frames builds the scene a top-level child at a time; the pieces add up to
// the very tree a load at once builds, and a broken file says the same.
TEST(SceneBuild, PieceByPieceGivesTheTreeALoadAtOnceGives)
{
    TemplateLibrary templates(std::filesystem::path(MURKHOLLOW_ASSETS) / "templates");
    for (const char* scene : {"Title", "Game", "Tutorial"}) {
        const std::string file = std::string(MURKHOLLOW_ASSETS) + "/scenes/" + scene + ".json";
        SceneBuild build(file, &templates);
        int steps = 0;
        float last = -1;
        while (build.step()) {
            ++steps;
            EXPECT_GE(build.progress(), last) << scene;
            last = build.progress();
        }
        EXPECT_EQ(build.progress(), 1.0f);
        auto pieced = build.take();
        auto whole = loadSceneFile(file, &templates);
        // The count must exceed the number of top-level children, so at least one step goes to
        // other work.
        EXPECT_GT(steps, static_cast<int>(whole->childCount())) << scene << ": one step per top-level child at least";
        EXPECT_EQ(dumpTree(*pieced), dumpTree(*whole)) << scene;
    }

    test::TempDir dir;
    const auto broken = dir.write("Broken.json", R"({"name": "Broken", "children": [{"name": "A", "colour": 1}]})");
    std::string atOnce;
    try {
        loadSceneFile(broken.string(), &templates);
    } catch (const SceneError& e) {
        atOnce = e.what();
    }
    // Built outside the try block, so the error has to come from step().
    SceneBuild build(broken.string(), &templates);
    try {
        while (build.step()) {}
        ADD_FAILURE() << "no error";
    } catch (const SceneError& e) {
        EXPECT_EQ(e.what(), atOnce);
    }
    // Guards against both loads succeeding, which would leave nothing compared.
    EXPECT_FALSE(atOnce.empty());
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
    // The path leads to a scene that exists, so it is the form of the name that is refused.
    EXPECT_THROW(tree().loadScene("../scenes/Deep"), SceneError);
    // A further frame shows that the failed calls left no scene waiting to replace this one.
    session->frame(kFrame);
    EXPECT_EQ(tree().sceneName(), "Deep");
}

}  // namespace
}  // namespace mh
