#pragma once

#include "app/AssetFolder.h"
#include "app/GameSession.h"
#include "platform/AudioOutput.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace mh::test {

// A real game session with no window: the real scene files, a fixed frame time, scripted random
// draws and an in-memory store. Errors thrown by behaviours fail the test instead of being logged.
class Headless {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit Headless(std::unique_ptr<Preferences> prefs = nullptr, std::unique_ptr<Records> records = nullptr,
                      std::filesystem::path assets = defaultAssetFolder())
    {
        SessionConfig config;
        config.assets = std::move(assets);
        auto random = std::make_unique<ScriptedRandom>(7);
        random_ = random.get();
        config.random = std::move(random);
        if (!prefs) prefs = std::make_unique<MemoryPreferences>();
        config.prefs = std::move(prefs);
        config.records = std::move(records);
        config.adReadyDelay = 0.5;
        session = std::make_unique<GameSession>(std::move(config));
        session->tree().setRethrowErrors(true);
        // Tests script the looks' draws along with the game's, from the one queue.
        session->services().presentation = random_;
    }

    void start(const std::string& scene) { session->start(scene); }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            session->frame(kFrame);
            if (eachFrame) eachFrame();
        }
    }
    // Called after every frame: a test that also draws the frames puts that here.
    std::function<void()> eachFrame;
    void seconds(double s) { frames(static_cast<int>(std::ceil(s / kFrame - 1e-9))); }

    SceneTree& tree() { return session->tree(); }
    Node* root() { return session->tree().root(); }
    // A node by path from the scene root; fails the test when it is not there.
    Node* node(const std::string& path)
    {
        Node* n = findPath(root(), path);
        EXPECT_NE(n, nullptr) << "no node at '" << path << "'";
        return n;
    }
    // Queues a press on the node at `path` and runs the frame that dispatches it.
    void tap(const std::string& path)
    {
        tree().click(node(path));
        frames(1);
    }
    void tap(Node* n)
    {
        tree().click(n);
        frames(1);
    }

    ScriptedRandom& random() { return *random_; }
    Preferences& prefs() { return session->prefs(); }
    Records& records() { return session->records(); }
    RecordingAudio& audio() { return static_cast<RecordingAudio&>(session->audio()); }

    std::unique_ptr<GameSession> session;

private:
    ScriptedRandom* random_ = nullptr;
};

}  // namespace mh::test
