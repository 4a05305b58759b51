#include "app/GameSession.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "draw/DrawList.h"
#include "draw/FrameChange.h"
#include "draw/Letterbox.h"
#include "scene/Behaviour.h"
#include "scene/SceneFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Between frames the tree says how long nothing will change; the window and the page sleep that
// long. Here every frame is run anyway, at 60 a second, through the tour's screens and the
// scripted fights: each frame the tree had said was not yet due must leave the picture and the
// store exactly as they were. A behaviour or sequence that calls itself idle while it works
// shows up as a frame that changed something.
namespace mh::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class EvenMeasure final : public TextMeasure {
public:
    float width(std::string_view text, float size, bool) const override
    {
        return static_cast<float>(text.size()) * size * 0.55f;
    }
    float lineHeight(float size) const override { return size * 1.17f; }
};

using StoreValues = std::map<std::string, PrefValue, std::less<>>;

// A saved run the way the tour makes one: a fresh run left after its first floor was dealt.
const StoreValues& savedRun()
{
    static const StoreValues values = [] {
        SessionConfig config;
        config.seed = 5;
        config.ads = false;
        GameSession session(std::move(config));
        session.start("Game");
        for (int i = 0; i < 200; ++i) session.frame(kFrame);
        session.quit();
        return session.prefs().values();
    }();
    return values;
}

// The store a script's header asks for: "# start: saved run" and "# set: KEY TYPE VALUE" lines.
struct ScriptStart {
    std::string scene = "Game";
    bool ads = false;
    StoreValues store;
};

ScriptStart readHeader(const std::string& path)
{
    ScriptStart setup;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        auto header = [&line](const std::string& name) -> std::optional<std::string> {
            const std::string prefix = "# " + name + ": ";
            if (line.rfind(prefix, 0) != 0) return std::nullopt;
            return line.substr(prefix.size());
        };
        if (auto scene = header("scene")) setup.scene = *scene;
        if (header("start") == "saved run") setup.store = savedRun();
        if (header("adverts") == "on") setup.ads = true;
        if (auto set = header("set")) {
            std::istringstream words(*set);
            std::string key, type, value;
            words >> key >> type;
            std::getline(words >> std::ws, value);
            if (type == "int") setup.store[key] = static_cast<std::int32_t>(std::stol(value));
            else if (type == "float") setup.store[key] = std::stof(value);
            else setup.store[key] = value;
        }
    }
    return setup;
}

struct StillFrameCase {
    const char* script;  // under tools/tour, or tests/scripts with "scripts/"
    // Whether the screen it ends on comes to rest: then most of the last of three seconds after
    // the script is frames that could be left out.
    bool endsStill;
    const char* scene = nullptr;  // for a script whose header names none
    bool ads = false;
};

std::string scriptPath(const std::string& name)
{
    const std::filesystem::path source = std::filesystem::path(MURKHOLLOW_ASSETS).parent_path();
    const std::string scripts = "scripts/";
    if (name.rfind(scripts, 0) == 0) return (source / "tests" / name).string();
    return (source / "tools/tour" / name).string();
}

// The game as the tour's headless run plays the script: its scene, store and adverts.
std::unique_ptr<GameSession> sessionFor(const StillFrameCase& c)
{
    ScriptStart setup = readHeader(scriptPath(c.script));
    SessionConfig config;
    config.seed = 5;
    config.ads = setup.ads || c.ads;
    config.prefs = std::make_unique<MemoryPreferences>();
    config.prefs->replaceAll(setup.store);
    auto session = std::make_unique<GameSession>(std::move(config));
    session->tree().setRethrowErrors(true);
    session->start(c.scene ? c.scene : setup.scene);
    return session;
}

class StillFrames : public ::testing::TestWithParam<StillFrameCase> {};

TEST_P(StillFrames, AFrameThatWasNotDueChangesNothing)
{
    std::unique_ptr<GameSession> game = sessionFor(GetParam());
    GameSession& session = *game;
    ScriptPlayer script(loadScript(scriptPath(GetParam().script)));

    EvenMeasure measure;
    TextFitCache texts(measure);
    ShownFrame previous;
    const Letterbox box = Letterbox::fit(kScreenWidth, kScreenHeight);
    double due = 0;
    int frame = 0, leftOut = 0, leftOutAtTheEnd = 0;
    constexpr int kStillTail = 60;
    int tail = 3 * kStillTail;
    while (tail > 0) {
        const bool input = !script.waiting() && !script.finished();
        script.beforeFrame(session.tree());
        const bool notDue = !input && due > kFrame + 1e-9;
        const StoreValues before = session.prefs().values();
        session.frame(kFrame);
        script.afterFrame(kFrame);
        ++frame;
        const auto items = buildDrawList(*session.tree().root(), texts);
        // Against the frame before, not the last one painted: a slow rock adds up below a pixel.
        const FrameChange change = previous.change(items, box);
        if (notDue) {
            ++leftOut;
            if (script.finished() && tail <= kStillTail) ++leftOutAtTheEnd;
            EXPECT_FALSE(change.any) << "frame " << frame << " of " << GetParam().script << " was said not to be due ("
                                     << due << " s to go) but changed the picture";
            EXPECT_EQ(session.prefs().values(), before)
                << "frame " << frame << " of " << GetParam().script << " was said not to be due but changed the store";
        }
        previous.forget();
        previous.drawn(items, {.any = true, .whole = true, .area = {}, .box = box});
        due = session.tree().secondsUntilDue();
        if (script.finished()) --tail;
        ASSERT_LT(frame, 60 * 120) << "the script did not end";
    }
    if (GetParam().endsStill) {
        EXPECT_GE(leftOutAtTheEnd, kStillTail / 2)
            << GetParam().script << " ends on a still screen, yet only " << leftOutAtTheEnd << " of its last "
            << kStillTail << " frames could have been left out";
    }
    RecordProperty("framesLeftOut", leftOut);
}

// Everything a behaviour's per-frame work could change: every node, element and public field,
// the store and the sequences running.
struct GameState {
    nlohmann::json tree;
    StoreValues store;
    std::size_t sequences;
    bool operator==(const GameState&) const = default;
};

GameState stateOf(GameSession& session)
{
    return {dumpTree(*session.tree().root()), session.prefs().values(), session.tree().runningSequences()};
}

void collectStarted(Node& node, std::vector<Behaviour*>& out)
{
    if (!node.activeInHierarchy()) return;
    for (const auto& b : node.behaviours())
        if (b->started()) out.push_back(b.get());
    for (std::size_t i = 0; i < node.childCount(); ++i) collectStarted(*node.child(i), out);
}

// Behaviour by behaviour: one that says it can wait past the next frame is called anyway, between
// frames, and must leave the game as it was. This catches an idle claim that another behaviour's
// work in the same frames would hide from the picture.
class StillBehaviours : public StillFrames {};

TEST_P(StillBehaviours, ABehaviourThatSaysItWaitsWouldChangeNothing)
{
    std::unique_ptr<GameSession> game = sessionFor(GetParam());
    GameSession& session = *game;
    ScriptPlayer script(loadScript(scriptPath(GetParam().script)));
    int frame = 0, tail = 60;
    std::vector<Behaviour*> behaviours;
    while (tail > 0) {
        script.beforeFrame(session.tree());
        session.frame(kFrame);
        script.afterFrame(kFrame);
        ++frame;
        if (script.finished()) --tail;
        behaviours.clear();
        collectStarted(*session.tree().root(), behaviours);
        std::erase_if(behaviours, [](Behaviour* b) {
            // A rock moves a little every frame by design; the picture test holds it to less than
            // a pixel a frame.
            return b->typeName() == "Bounce" || b->secondsUntilDue() <= kFrame + 1e-9;
        });
        const GameState before = stateOf(session);
        for (Behaviour* b : behaviours) {
            b->update();
            b->fixedUpdate();
        }
        const GameState after = stateOf(session);
        if (after == before) continue;
        ADD_FAILURE() << "frame " << frame << " of " << GetParam().script << ": behaviours that said they could wait "
                      << "changed the game: " << nlohmann::json::diff(before.tree, after.tree).dump()
                      << (after.store == before.store ? "" : " and the store")
                      << (after.sequences == before.sequences ? "" : " and started sequences");
        return;
        ASSERT_LT(frame, 60 * 120) << "the script did not end";
    }
}

const StillFrameCase kCases[] = {
    {"01-title.txt", true},
    {"03-tutorial.txt", true},
    {"04-fight-tiled.txt", true},
    {"05-fight-fanned.txt", true},
    {"06-targeted.txt", true},
    {"07-supercharged.txt", true},
    {"08-loot-notice.txt", false},
    {"09-level-up.txt", false},
    {"10-map.txt", true},
    {"11-boss-door.txt", true},
    {"12-shop.txt", true},
    {"13-inventory.txt", true},
    {"14-items.txt", true},
    {"15-crossbows.txt", true},
    {"16-stats.txt", true},
    {"17-settings.txt", true},
    {"18-damage-flash.txt", false},
    {"22-four-enemies.txt", true},
    {"23-boss.txt", true},
    {"24-shop-saying.txt", true},
    {"27-every-card.txt", true},
    {"30-wait-line.txt", false},
    {"40-enemy-details.txt", true},
    {"44-death-screen.txt", true},
    {"45-settings-more.txt", true},
    {"scripts/fight_first_floor.txt", true, "Game"},
    {"scripts/tutorial_round_trip.txt", true, "Title", true},
};

// The behaviour by behaviour check dumps the whole game twice a frame: a screen of each kind.
const StillFrameCase kBehaviourCases[] = {
    {"03-tutorial.txt", true},
    {"10-map.txt", true},
    {"12-shop.txt", true},
    {"13-inventory.txt", true},
    {"17-settings.txt", true},
    {"44-death-screen.txt", true},
    {"scripts/fight_first_floor.txt", true, "Game"},
};

std::string caseName(const ::testing::TestParamInfo<StillFrameCase>& info)
{
    std::string name = info.param.script;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(TourAndFights, StillFrames, ::testing::ValuesIn(kCases), caseName);
INSTANTIATE_TEST_SUITE_P(TourAndFights, StillBehaviours, ::testing::ValuesIn(kBehaviourCases), caseName);

}  // namespace
}  // namespace mh::test
