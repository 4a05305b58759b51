/*
 * Gives scene loading tests a running session over files in a temporary folder, so they need none
 * of the game's assets. The order in scenes/index.json sets the build indexes.
 */
#pragma once

#include "app/GameSession.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace mh {

inline constexpr double kFrame = 1.0 / 60.0;

// A session over three tiny scenes: "Title" (started), "Deep" at build index 1, "Broken" at 2.
struct SceneLoads : ::testing::Test {
    // Declared before session, so the folder is removed after the session has been destroyed.
    test::TempDir dir;
    std::unique_ptr<GameSession> session;

    void SetUp() override
    {
        dir.write("scenes/index.json", R"({"scenes": ["Title", "Deep", "Broken"]})");
        dir.write("scenes/Title.json", R"({"name": "Title", "children": [{"name": "Banner"}]})");
        dir.write("scenes/Deep.json", R"({"name": "Deep", "children": [{"name": "A"}, {"name": "B"}]})");
        // Parses as JSON, but "colour" is not a key a node accepts, so loading it fails.
        dir.write("scenes/Broken.json", R"({"name": "Broken", "children": [{"name": "A", "colour": 1}]})");
        std::filesystem::create_directories(dir / "templates");
        SessionConfig config;
        config.assets = dir.path();
        session = std::make_unique<GameSession>(std::move(config));
        session->start("Title");
    }
    SceneTree& tree() { return session->tree(); }
};

}  // namespace mh
