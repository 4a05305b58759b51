#include "app/FramePacer.h"
#include "app/GameSession.h"
#include "app/KeyMap.h"
#include "app/PointerInput.h"
#include "scene/SceneFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

// A seeded run plays the same whether the loop runs every frame or sleeps whenever the game says
// nothing is due: the same presses at the same moments give the same feed and the same store.
namespace mh::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Press {
    double at;              // seconds of play
    std::string key;        // a key of the keyboard play, or
    std::string path = "";  // a node to tap, by path from the scene root
};

struct Played {
    std::vector<std::string> feed;
    std::map<std::string, PrefValue, std::less<>> store;
    long frames = 0;
};

class Run {
public:
    explicit Run(std::uint64_t seed)
    {
        SessionConfig config;
        config.seed = seed;
        config.ads = false;
        session = std::make_unique<GameSession>(std::move(config));
        session->tree().setRethrowErrors(true);
        session->services().feedLog = [this](const std::string& line) { played.feed.push_back(line); };
        session->start("Game");
    }

    // Plays the presses that are due by `now`: a node that is not there (the shop when it is
    // shut) is passed over, as a tap on an empty table would be.
    void pressDue(const std::vector<Press>& presses, double now)
    {
        for (; next < presses.size() && presses[next].at <= now + 1e-9; ++next) {
            const Press& press = presses[next];
            if (!press.key.empty()) applyKey(session->tree(), press.key);
            else if (Node* target = findPath(session->tree().root(), press.path)) session->tree().click(target);
        }
    }

    void frame(double seconds)
    {
        session->frame(seconds);
        ++played.frames;
    }

    std::unique_ptr<GameSession> session;
    Played played;
    std::size_t next = 0;
};

Played everyFrame(std::uint64_t seed, const std::vector<Press>& presses, double length)
{
    Run run(seed);
    for (double now = 0; now < length; now += kFrame) {
        run.pressDue(presses, now);
        run.frame(kFrame);
    }
    run.played.store = run.session->prefs().values();
    return run.played;
}

// The page's loop: after each frame it sleeps as long as the game allows, or until the next press.
Played skippingFrames(std::uint64_t seed, const std::vector<Press>& presses, double length)
{
    Run run(seed);
    PointerInput pointer(run.session->tree());
    FramePacer pacer;
    double now = 0, elapsed = kFrame;
    while (now < length) {
        run.pressDue(presses, now);
        pacer.play(run.session->tree(), pacer.frameSeconds(elapsed), [&run](double part) { run.frame(part); });
        const double idle = pacer.idleSeconds(run.session->tree(), pointer, std::numeric_limits<double>::infinity());
        double wake = now + std::max(idle, kFrame);
        if (run.next < presses.size()) wake = std::min(wake, std::max(presses[run.next].at, now + kFrame));
        wake = std::min(wake, length);
        elapsed = wake - now;
        now = wake;
    }
    run.played.store = run.session->prefs().values();
    return run.played;
}

struct SeededPlay {
    const char* name;
    std::uint64_t seed;
    std::vector<Press> presses;
    double length;
};

class SkippedFrames : public ::testing::TestWithParam<SeededPlay> {};

TEST_P(SkippedFrames, PlayTheSameAsEveryFrame)
{
    const SeededPlay& play = GetParam();
    const Played all = everyFrame(play.seed, play.presses, play.length);
    const Played skipped = skippingFrames(play.seed, play.presses, play.length);
    ASSERT_GT(all.feed.size(), 10u) << "the play should show fights in the feed";
    EXPECT_EQ(skipped.feed, all.feed);
    EXPECT_EQ(skipped.store, all.store);
    // Else the two loops were one: frames must really have been left out.
    EXPECT_LT(skipped.frames * 5, all.frames * 4)
        << "the sleeping loop ran " << skipped.frames << " frames of " << all.frames;
}

// Rounds of a fight that plays itself from the keyboard: in a fight the first card at the first
// enemy, then a wait for will power; on the map the first door; the shop left when it is open;
// the death screen put away. Rounds quicker than the enemies' turns tap while the game is busy.
std::vector<Press> rounds(int count, double every)
{
    std::vector<Press> presses;
    for (int i = 0; i < count; ++i) {
        const double at = 2.5 + every * i;
        presses.push_back({at, "1"});
        presses.push_back({at, "Q"});
        presses.push_back({at + 0.4, "Space"});
        presses.push_back({at + every * 0.8, "", "Shop/MiniInventory/Leave"});
        presses.push_back({at + every * 0.9, "Return"});
    }
    return presses;
}

// A card chosen, then its enemy after a long look, turn after turn.
std::vector<Press> lookingLong(int count)
{
    std::vector<Press> presses;
    for (int i = 0; i < count; ++i) {
        const double at = 2.5 + 7.0 * i;
        presses.push_back({at, std::to_string(1 + i % 3)});
        presses.push_back({at + 2.5, "Q"});
        presses.push_back({at + 3.5, "Space"});
    }
    return presses;
}

const SeededPlay kPlays[] = {
    {"UnhurriedRounds", 8, rounds(20, 3.0), 65},
    {"QuickRounds", 3, rounds(40, 1.3), 55},
    {"SlowRounds", 21, rounds(8, 6.5), 55},
    {"ACardWaitsForItsEnemy", 5, lookingLong(7), 52},
};

INSTANTIATE_TEST_SUITE_P(SeededRuns, SkippedFrames, ::testing::ValuesIn(kPlays),
                         [](const ::testing::TestParamInfo<SeededPlay>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mh::test
