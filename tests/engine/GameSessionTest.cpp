/*
 * Drives one session frame by frame over an in-memory store and reads the store's flush counter
 * after each step. The count goes 0, 1, 1, 2: an idle frame, a changed value, the same value
 * again, then quit.
 */
#include "app/GameSession.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace mh {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(GameSessionStore, FlushedAtTheEndOfEachFrameThatChangedItAndOnQuit)
{
    test::TempDir dir;
    dir.write("scenes/index.json", R"({"scenes": ["Title"]})");
    dir.write("scenes/Title.json", R"({"name": "Title"})");
    std::filesystem::create_directories(dir / "templates");
    SessionConfig config;
    config.assets = dir.path();
    auto prefs = std::make_unique<MemoryPreferences>();
    // Kept because ownership moves into the config and then the session; usable only while the
    // session lives.
    MemoryPreferences* store = prefs.get();
    config.prefs = std::move(prefs);
    GameSession session(std::move(config));
    session.start("Title");

    session.frame(kFrame);
    EXPECT_EQ(store->flushCount, 0) << "nothing changed";
    store->setInt("BETA_Highscore", 3);
    session.frame(kFrame);
    EXPECT_EQ(store->flushCount, 1);
    EXPECT_FALSE(store->dirty());
    store->setInt("BETA_Highscore", 3);
    session.frame(kFrame);
    EXPECT_EQ(store->flushCount, 1) << "the same value is no change";
    session.quit();
    // Nothing changed since the last flush, yet quitting adds one.
    EXPECT_EQ(store->flushCount, 2);
}

}  // namespace
}  // namespace mh
