#include "ambient/TorchAnimate.h"
#include "support/HeadlessFixture.h"
#include "platform/Services.h"
#include "scene/SceneFile.h"
#include "scene/SceneTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mh {
namespace {

// A torch group written the way the scenes write one; the flames' alphas set per case.
struct TorchGroup {
    Services services;
    SceneTree tree{services};

    explicit TorchGroup(const std::vector<float>& alphas)
    {
        std::string children;
        for (std::size_t i = 0; i < alphas.size(); ++i) {
            if (i) children += ",";
            children += R"({"name": "Torch)" + std::to_string(i + 1) + R"(", "image": {"color": [1, 1, 1, )" +
                        std::to_string(alphas[i]) + "]}}";
        }
        tree.setRoot(parseSceneText(R"({"name": "Torches", "behaviours": [{"type": "TorchAnimate"}], "children": [)" +
                                        children + "]}",
                                    "torch group", nullptr));
    }
    // Which flames are shown, "1010" for Torch1 and Torch3.
    std::string shown() const
    {
        std::string s;
        for (int i = 1; i <= 4; ++i)
            s += tree.root()->child("Torch" + std::to_string(i))->image()->color.a == 1.0f ? '1' : '0';
        return s;
    }
    // The shown flames and each change of them, until `wanted` states are seen or two seconds pass.
    std::vector<std::string> changes(std::size_t wanted)
    {
        std::vector<std::string> seen{shown()};
        for (int frame = 0; frame < 120 && seen.size() < wanted; ++frame) {
            tree.runFrame(1.0 / 60.0);
            if (shown() != seen.back()) seen.push_back(shown());
        }
        return seen;
    }
};

TEST(TorchAnimate, TheFirstShownFlameHandsOverToTheNext)
{
    struct Case {
        std::vector<float> alphas;
        std::vector<std::string> sequence;
    };
    const Case cases[] = {
        {{0, 0, 1, 0}, {"0010", "0001", "1000", "0100", "0010", "0001"}},
        // Two flames: only the first moves, until it catches up with the second.
        {{1, 0, 1, 0}, {"1010", "0110", "0010", "0001", "1000", "0100"}},
        // A flame not quite opaque does not count as shown.
        {{0.5f, 0.99f, 0, 0}, {"0000"}},
    };
    for (const Case& c : cases) {
        TorchGroup torch(c.alphas);
        EXPECT_EQ(torch.changes(6), c.sequence);
    }
}

TEST(TorchAnimate, TheGameScenesTorchesFlicker)
{
    test::Headless game;
    game.start("Game");
    Node* torches = game.node("Torches");
    ASSERT_NE(torches->get<TorchAnimate>(), nullptr);
    auto shownFlame = [&] {
        std::string shown;
        for (int i = 1; i <= 4; ++i)
            if (torches->child("Torch" + std::to_string(i))->image()->color.a == 1.0f) shown += std::to_string(i);
        return shown;
    };
    std::vector<std::string> seen{shownFlame()};
    for (int frame = 0; frame < 60 && seen.size() < 5; ++frame) {
        game.frames(1);
        if (shownFlame() != seen.back()) seen.push_back(shownFlame());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3", "4", "1"}));
}

}  // namespace
}  // namespace mh
