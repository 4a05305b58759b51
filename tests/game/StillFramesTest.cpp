#include "app/GameSession.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "draw/DrawList.h"
#include "draw/FrameChange.h"
#include "draw/Letterbox.h"
#include "scene/Behaviour.h"
#include "scene/SceneFile.h"
#include "state/EnemyStats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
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

// Everything a behaviour's per-frame work could change, written out flat: every node, element and
// public field, the store's values and the sequences running. Cheap enough to take twice a frame.
class Fingerprint final : public FieldVisitor {
public:
    explicit Fingerprint(GameSession& session)
    {
        node(*session.tree().root());
        for (const auto& [key, value] : session.prefs().values()) {
            out_ += key;
            std::visit([this](const auto& v) { add(v); }, value);
        }
        add(static_cast<int>(session.tree().runningSequences()));
    }
    const std::string& text() const { return out_; }

    void field(std::string_view name, int& v) override { named(name, v); }
    void field(std::string_view name, float& v) override { named(name, v); }
    void field(std::string_view name, bool& v) override { named(name, static_cast<int>(v)); }
    void field(std::string_view name, std::string& v) override { named(name, v); }
    void field(std::string_view name, Color& v) override { named(name, v); }
    void field(std::string_view name, std::vector<std::string>& v) override { list(name, v); }
    void field(std::string_view name, std::vector<int>& v) override { list(name, v); }
    void field(std::string_view name, std::vector<float>& v) override { list(name, v); }
    void field(std::string_view name, NodeRef& v, RefRequirement) override { named(name, v.get()); }
    void field(std::string_view name, std::vector<NodeRef>& v, RefRequirement) override
    {
        out_ += name;
        for (const NodeRef& r : v) add(r.get());
    }

private:
    void add(int v) { out_ += std::to_string(v) + ' '; }
    void add(float v) { out_.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void add(const std::string& v) { out_ += v + '\0'; }
    void add(const Color& v)
    {
        for (float c : {v.r, v.g, v.b, v.a}) add(c);
    }
    void add(Vec2 v) { add(v.x), add(v.y); }
    void add(const Node* v) { out_ += std::to_string(reinterpret_cast<std::uintptr_t>(v)) + ' '; }
    template <typename T>
    void named(std::string_view name, const T& v)
    {
        out_ += name;
        add(v);
    }
    template <typename T>
    void list(std::string_view name, const std::vector<T>& v)
    {
        out_ += name;
        for (const T& item : v) add(item);
    }
    void node(Node& n)
    {
        add(n.name());
        add(static_cast<int>(n.activeSelf()));
        const RectLayout& r = n.rect;
        add(r.anchorMin), add(r.anchorMax), add(r.offsetMin), add(r.offsetMax);
        const Vec3 e = r.eulerAngles();
        for (float v : {e.x, e.y, e.z, r.scale.x, r.scale.y, r.scale.z}) add(v);
        if (const Text* t = n.text()) add(t->text), add(t->color);
        if (const Image* i = n.image()) add(i->color), add(i->sprite.str()), add(i->fillAmount);
        if (const Button* b = n.button()) add(static_cast<int>(b->interactable));
        if (const Toggle* t = n.toggle()) add(static_cast<int>(t->isOn()));
        if (const AudioSource* a = n.audio()) add(a->clip), add(a->volume), add(a->pitch);
        for (const auto& b : n.behaviours()) {
            out_ += b->typeName();
            b->fields(*this);
        }
        for (std::size_t i = 0; i < n.childCount(); ++i) node(*n.child(i));
    }
    std::string out_;
};

void collectStarted(Node& node, std::vector<Behaviour*>& out)
{
    if (!node.activeInHierarchy()) return;
    for (const auto& b : node.behaviours())
        if (b->started()) out.push_back(b.get());
    for (std::size_t i = 0; i < node.childCount(); ++i) collectStarted(*node.child(i), out);
}

// The behaviours that say they can wait past the next frame and the next fixed step (a fixed step
// may come a little after the next frame, and one due then is rightly called by it). A rock moves
// a little every frame by design: the picture test holds it to less than a pixel a frame.
std::vector<Behaviour*> waitingBehaviours(GameSession& session)
{
    std::vector<Behaviour*> behaviours;
    collectStarted(*session.tree().root(), behaviours);
    const double soonest = std::max(kFrame, session.tree().secondsUntilFixedStep()) + 1e-9;
    std::erase_if(behaviours,
                  [&](Behaviour* b) { return b->typeName() == "Bounce" || b->secondsUntilDue() <= soonest; });
    return behaviours;
}

void callPerFrameWork(Behaviour& b)
{
    b.update();
    b.fixedUpdate();
}

// The script played up to the end of frame `last`.
struct Played {
    std::unique_ptr<GameSession> session;
    std::unique_ptr<ScriptPlayer> script;
};
Played played(const StillFrameCase& c)
{
    Played p{sessionFor(c), std::make_unique<ScriptPlayer>(loadScript(scriptPath(c.script)))};
    // The extra calls draw the presentation's dice again (the shopkeeper's sayings), so the screen
    // the script ends on is not the tour's.
    p.script->checksScreen = false;
    return p;
}
void playFrame(Played& p)
{
    p.script->beforeFrame(p.session->tree());
    p.session->frame(kFrame);
    p.script->afterFrame(kFrame);
}

// Which behaviour it was, by playing the seeded game again to that frame and calling them one by one.
std::string whoChanged(const StillFrameCase& c, int frame)
{
    Played p = played(c);
    for (int i = 0; i < frame; ++i) playFrame(p);
    std::string found;
    for (Behaviour* b : waitingBehaviours(*p.session)) {
        const nlohmann::json before = dumpTree(*p.session->tree().root());
        callPerFrameWork(*b);
        const nlohmann::json after = dumpTree(*p.session->tree().root());
        if (after != before)
            found += std::string(b->typeName()) + " on '" + b->node()->path() +
                     "': " + nlohmann::json::diff(before, after).dump() + "; ";
    }
    return found.empty() ? "(the store or the sequences)" : found;
}

class StillBehaviours : public StillFrames {};

// Behaviour by behaviour: one that says it can wait past the next frame is called anyway, between
// frames, and must leave the game as it was. This catches an idle claim that another behaviour's
// work in the same frames would hide from the picture.
TEST_P(StillBehaviours, ABehaviourThatSaysItWaitsWouldChangeNothing)
{
    Played p = played(GetParam());
    int frame = 0, tail = 60;
    while (tail > 0) {
        playFrame(p);
        ++frame;
        if (p.script->finished()) --tail;
        const std::vector<Behaviour*> waiting = waitingBehaviours(*p.session);
        const Fingerprint before(*p.session);
        for (Behaviour* b : waiting) callPerFrameWork(*b);
        if (Fingerprint(*p.session).text() != before.text()) {
            ADD_FAILURE() << "frame " << frame << " of " << GetParam().script
                          << ": behaviours that said they could wait changed the game: "
                          << whoChanged(GetParam(), frame);
            return;
        }
        ASSERT_LT(frame, 60 * 120) << "the script did not end";
    }
}

class TourStarts : public StillFrames {};

// A tour picture must show a state the game can reach: no enemy above its maximum health, but for
// the two whose moves take them past it (the Sucker keeps what it sucks, Slertch's roots and poison).
TEST_P(TourStarts, NoEnemyShowsMoreHealthThanPlayCouldGiveIt)
{
    std::unique_ptr<GameSession> session = sessionFor(GetParam());
    for (int i = 0; i < 2; ++i) session->frame(kFrame);
    std::vector<const Node*> open{session->tree().root()};
    while (!open.empty()) {
        const Node* n = open.back();
        open.pop_back();
        for (std::size_t i = 0; i < n->childCount(); ++i) open.push_back(n->child(i));
        const auto* enemy = n->get<EnemyStats>();
        if (!enemy || enemy->MaxHealth == 0 || enemy->displayName() == "Sucker" || enemy->displayName() == "Slertch")
            continue;
        EXPECT_LE(enemy->Health, enemy->MaxHealth) << enemy->displayName() << " in " << GetParam().script;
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
    {"scripts/card_then_enemy.txt", true, "Game"},
    {"scripts/tutorial_round_trip.txt", true, "Title", true},
};

std::string caseName(const ::testing::TestParamInfo<StillFrameCase>& info)
{
    std::string name = info.param.script;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(TourAndFights, StillFrames, ::testing::ValuesIn(kCases), caseName);
INSTANTIATE_TEST_SUITE_P(TourAndFights, StillBehaviours, ::testing::ValuesIn(kCases), caseName);
INSTANTIATE_TEST_SUITE_P(TourAndFights, TourStarts, ::testing::ValuesIn(kCases), caseName);

}  // namespace
}  // namespace mh::test
