/*
 * Checks the doors offered between floors: how many there are, where they stand, what difficulty
 * they carry and what going through one does. Most tests use openMap(), which clears the floor,
 * queues the random draws, hands over the turn and returns the doors that appear. Integers are
 * queued in the order they are taken, the number of doors and then a picture for each, and the
 * reals are the difficulty rolls. The missing-template tests build their own session on a trimmed
 * copy of the assets, as they need files deleted.
 */
#include "FightFixture.h"

#include "platform/Preferences.h"
#include "run/PathwayScript.h"
#include "scene/Templates.h"

#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace mh::test {
namespace {

// The doors offered when a floor is cleared, in the real game scene.
class Doors : public testing::Test {
protected:
    Doors() { game.begin({"HugeRat"}); }

    Node* map() { return game.node("Map"); }

    // Clears the floor at `floorCount` and ends the player's turn: the turn controller opens the map
    // on the next frame, and the doors roll their difficulty on the frame after.
    std::vector<Node*> openMap(int floorCount, std::vector<int> draws, std::vector<float> rolls)
    {
        for (Node* card : Fight::living(game.row())) game.tree().destroy(card);
        // Run before anything is queued, so that this frame cannot use up draws meant for the map.
        game.frames(1);
        game.stats().FloorCount = floorCount;
        for (int d : draws) game.random().pushInt(d);
        for (float r : rolls) game.random().pushFloat(r);
        game.fm().CurrentTurn = "PlayerDone";
        game.frames(2);
        // Empty queues show that the map took every queued draw. A leftover would mean fewer doors
        // or rolls than the test planned, and would leak into a later openMap() in the same game.
        EXPECT_EQ(game.random().pendingInts(), 0u);
        EXPECT_EQ(game.random().pendingFloats(), 0u);
        std::vector<Node*> doors;
        // The background belongs to the panel itself and is no door.
        for (Node* child : Fight::living(map()))
            if (child->name() != "Background") doors.push_back(child);
        return doors;
    }

    static std::string label(Node* door) { return door->child("Difficulty")->text()->text; }

    Fight game;
};

// The anchors of a door as fractions of the map panel, from its lower corner to its upper one.
struct Box {
    Vec2 min;
    Vec2 max;
};

// The number of doors to draw, with one box for each in the order they are made: left before
// right, and row after row with falling y.
struct Layout {
    int doors;
    std::vector<Box> boxes;
};

// clang-format off
const Layout kLayouts[] = {
    {6, {{{0.1f, 0.65f}, {0.5f, 0.85f}}, {{0.5f, 0.65f}, {0.9f, 0.85f}},
         {{0.1f, 0.4f}, {0.5f, 0.6f}},   {{0.5f, 0.4f}, {0.9f, 0.6f}},
         {{0.1f, 0.15f}, {0.5f, 0.35f}}, {{0.5f, 0.15f}, {0.9f, 0.35f}}}},
    {5, {{{0.1f, 0.65f}, {0.5f, 0.85f}}, {{0.5f, 0.65f}, {0.9f, 0.85f}},
         {{0.1f, 0.4f}, {0.5f, 0.6f}},   {{0.5f, 0.4f}, {0.9f, 0.6f}},
         {{0.3f, 0.15f}, {0.7f, 0.35f}}}},
    {4, {{{0.1f, 0.55f}, {0.5f, 0.75f}}, {{0.5f, 0.55f}, {0.9f, 0.75f}},
         {{0.1f, 0.25f}, {0.5f, 0.45f}}, {{0.5f, 0.25f}, {0.9f, 0.45f}}}},
    {3, {{{0.1f, 0.55f}, {0.5f, 0.75f}}, {{0.5f, 0.55f}, {0.9f, 0.75f}},
         {{0.3f, 0.25f}, {0.7f, 0.45f}}}},
    {2, {{{0.1f, 0.4f}, {0.5f, 0.6f}},   {{0.5f, 0.4f}, {0.9f, 0.6f}}}},
};
// clang-format on

class DoorLayout : public Doors, public testing::WithParamInterface<Layout> {};

TEST_P(DoorLayout, StandsInTwoColumnsWithAnOddLastDoorCentred)
{
    const Layout& layout = GetParam();
    // For three doors the queue becomes 3, 1, 2, 1: the count, drawn from 2 to 6, and then a
    // picture from 1 to 2 for each door.
    std::vector<int> draws{layout.doors};
    std::vector<float> rolls;
    std::vector<std::pair<int, int>> ranges{{2, 6}};
    for (int i = 0; i < layout.doors; ++i) {
        draws.push_back(1 + i % 2);  // alternate the two door pictures
        // A roll of 80 makes a difficulty of 0.80, which is below 1 and so labelled Easy.
        rolls.push_back(80.0f);
        ranges.emplace_back(1, 2);
    }
    // Taken before the map opens, since the log fills while openMap() runs.
    const RangeLog& asked = game.logRanges();
    std::vector<Node*> doors = openMap(3, draws, rolls);
    EXPECT_EQ(asked.ints, ranges);

    EXPECT_EQ(game.fm().CurrentTurn, "ChoosingMap");
    EXPECT_TRUE(map()->activeSelf());
    // The loop indexes the boxes by door, so a wrong count must stop the test here.
    ASSERT_EQ(doors.size(), layout.boxes.size());
    for (std::size_t i = 0; i < doors.size(); ++i) {
        SCOPED_TRACE("door " + std::to_string(i));
        EXPECT_EQ(doors[i]->name(), i % 2 == 0 ? "Path1" : "Path2");
        EXPECT_NEAR(doors[i]->rect.anchorMin.x, layout.boxes[i].min.x, 1e-6);
        EXPECT_NEAR(doors[i]->rect.anchorMin.y, layout.boxes[i].min.y, 1e-6);
        EXPECT_NEAR(doors[i]->rect.anchorMax.x, layout.boxes[i].max.x, 1e-6);
        EXPECT_NEAR(doors[i]->rect.anchorMax.y, layout.boxes[i].max.y, 1e-6);
        // With both offsets at zero a door fills its anchor box exactly.
        EXPECT_EQ(doors[i]->rect.offsetMin, (Vec2{0, 0}));
        EXPECT_EQ(doors[i]->rect.offsetMax, (Vec2{0, 0}));
        EXPECT_EQ(label(doors[i]), "Difficulty: Easy");
    }
}

INSTANTIATE_TEST_SUITE_P(Doors, DoorLayout, testing::ValuesIn(kLayouts),
                         [](const auto& i) { return std::to_string(i.param.doors) + "Doors"; });

TEST_F(Doors, BeforeABossFloorASingleBossDoorLeadsToSlertch)
{
    // A value unlike 1, so that the test can tell the saved difficulty from the one the boss door
    // sets.
    game.fm().FloorDifficulty = 2.4f;
    // Floor 18 is cleared and 19 is the boss floor. One integer and no real is used up, because a
    // boss door has no difficulty roll.
    std::vector<Node*> doors = openMap(18, {2}, {});
    ASSERT_EQ(doors.size(), 1u);
    EXPECT_EQ(doors[0]->rect.anchorMin, (Vec2{0.3f, 0.4f}));
    EXPECT_EQ(doors[0]->rect.anchorMax, (Vec2{0.7f, 0.6f}));
    EXPECT_EQ(label(doors[0]), "Boss Door");
    EXPECT_EQ(doors[0]->child("Meaning")->text()->text, "The boss waits beyond");
    // The run is saved while the doors are shown, with the floor just cleared.
    EXPECT_FLOAT_EQ(game.prefs().getFloat("FloorDifficulty"), 2.4f);
    EXPECT_EQ(game.prefs().getString("Enemy0"), "None");

    game.tap(doors[0]);
    EXPECT_FLOAT_EQ(game.fm().FloorDifficulty, 1.0f);
    // Long enough for the next floor to be dealt.
    game.seconds(2.1);
    EXPECT_EQ(game.stats().FloorCount, 19);
    ASSERT_EQ(Fight::living(game.row()).size(), 1u);
    EXPECT_EQ(game.row()->child(0)->name(), "Slertch");
}

TEST_F(Doors, FloorsAroundTheBossFloorOfferOrdinaryDoors)
{
    // Clearing 17 leads to floor 18 and clearing 19 leads to floor 20, one on each side of the
    // boss floor.
    for (int floor : {17, 19}) {
        std::vector<Node*> doors = openMap(floor, {2, 1, 1}, {90.0f, 90.0f});
        EXPECT_EQ(doors.size(), 2u) << "floor " << floor;
        game.tap(doors[0]);
        // The next floor must be dealt before openMap() can clear it again in the second round.
        game.seconds(2.1);
    }
}

TEST_F(Doors, GoingThroughADoorSetsTheDifficultyAndEmptiesTheMap)
{
    game.stats().Level = 6;
    // Level 6 allows rolls up to 200. The middle door gets 199, hence the 1.99 expected after it
    // is tapped.
    std::vector<Node*> doors = openMap(4, {3, 2, 1, 2}, {150.5f, 199.0f, 110.0f});
    ASSERT_EQ(doors.size(), 3u);
    // Whatever else the panel holds goes too, except its background.
    game.session->templates().instantiate("ActionText", map());

    game.tap(doors[1]);
    EXPECT_FLOAT_EQ(game.fm().FloorDifficulty, 1.99f);
    EXPECT_FALSE(map()->activeSelf());
    // The panel is hidden at the tap, but its children are counted only after another frame has
    // run.
    game.frames(1);
    ASSERT_EQ(map()->childCount(), 1u);
    EXPECT_EQ(map()->child(0)->name(), "Background");

    // The next frame the turn controller deals the next floor, scaled by the chosen difficulty.
    EXPECT_EQ(game.stats().FloorCount, 5);
    game.seconds(2.1);
    EXPECT_EQ(game.fm().CurrentTurn, "Player");
    EXPECT_FALSE(Fight::living(game.row()).empty());
    EXPECT_FLOAT_EQ(game.fm().FloorDifficulty, 1.99f);
}

struct Roll {
    int level;
    // The roll in hundredths of difficulty.
    float r;
    // The roll divided by 100, cut to two decimals and held at 3 at most: 174.9 gives 1.74, and
    // 350.5 gives 3.
    float difficulty;
    const char* word;
    std::pair<float, float> drawn;  // the range r is drawn from
};

class DoorDifficulty : public Doors, public testing::WithParamInterface<Roll> {};

TEST_P(DoorDifficulty, ComesFromTheLevelAndIsLabelledByItsBand)
{
    const Roll& roll = GetParam();
    game.stats().Level = roll.level;
    const RangeLog& asked = game.logRanges();
    std::vector<Node*> doors = openMap(2, {2, 1, 2}, {roll.r, roll.r});
    ASSERT_EQ(doors.size(), 2u);
    // One real for each door. The loop below would pass without checking anything if the log were
    // empty.
    ASSERT_EQ(asked.reals.size(), 2u);
    for (const auto& [low, high] : asked.reals) {
        EXPECT_FLOAT_EQ(low, roll.drawn.first);
        EXPECT_FLOAT_EQ(high, roll.drawn.second);
    }
    auto& door = *doors[0]->get<PathwayScript>();
    EXPECT_FLOAT_EQ(door.Difficulty, roll.difficulty);
    EXPECT_EQ(door.CL, roll.word);
    EXPECT_EQ(label(doors[0]), std::string("Difficulty: ") + roll.word);
    // The door also says what that means: the floor's strength, and more loot only where a door
    // above a plain floor's difficulty gives it.
    char strength[16];
    std::snprintf(strength, sizeof strength, "%.2f", static_cast<double>(roll.difficulty));
    // The comparison is strict: a door of exactly 1.00 shows its strength but promises no extra
    // loot.
    EXPECT_EQ(doors[0]->child("Meaning")->text()->text,
              std::string("Strength ") + strength + (roll.difficulty > 1.0f ? "\nmore loot, XP" : ""));
}

TEST_F(Doors, InEasyModeTheStrengthShownIsTheOneTheEnemiesWillHave)
{
    game.prefs().setFloat("BETA_BabyMode", 0.75f);
    game.stats().Level = 6;  // doors of difficulty up to 2
    // A roll of 200 makes a door of difficulty 2, and the easy mode's 0.75 turns the strength
    // shown into 2 x 0.75 = 1.50.
    std::vector<Node*> doors = openMap(2, {2, 1, 2}, {200.0f, 200.0f});
    ASSERT_FALSE(doors.empty());
    EXPECT_EQ(doors[0]->child("Meaning")->text()->text, "Strength 1.50\nmore loot, XP");
}

// The draw's range is (a / 3 + 75) to (a + 100), a = ((level - 1) / 5) x 100.
constexpr std::pair<float, float> kBand0{75.0f, 100.0f};
// The division of the level is a whole one, so levels 6 to 10 share a = 100 and this range of
// about 108.33 to 200. Level 5 still belongs to kBand0.
constexpr std::pair<float, float> kBand1{100.0f / 3 + 75, 200.0f};
constexpr std::pair<float, float> kBand2{200.0f / 3 + 75, 300.0f};
// Here a = 300, which gives 300 / 3 + 75 = 175 and 300 + 100 = 400.
constexpr std::pair<float, float> kBand3{175.0f, 400.0f};
constexpr std::pair<float, float> kBand4{400.0f / 3 + 75, 500.0f};

// clang-format off
const Roll kRolls[] = {
    {1, 75.0f, 0.75f, "Easy", kBand0},         {1, 99.99f, 0.99f, "Easy", kBand0},
    {1, 100.0f, 1.0f, "Normal", kBand0},       {5, 76.0f, 0.76f, "Easy", kBand0},
    {6, 108.34f, 1.08f, "Normal", kBand1},     {6, 125.0f, 1.25f, "Hard", kBand1},
    {6, 174.9f, 1.74f, "Very Hard", kBand1},   {6, 175.0f, 1.75f, "Extreme", kBand1},
    {6, 200.0f, 2.0f, "Insane", kBand1},       {10, 150.0f, 1.5f, "Very Hard", kBand1},
    {11, 141.7f, 1.41f, "Hard", kBand2},       {11, 250.0f, 2.5f, "Suicide", kBand2},
    {11, 299.99f, 2.99f, "Suicide", kBand2},   {11, 300.0f, 3.0f, "Ungodly", kBand2},
    {16, 350.5f, 3.0f, "Ungodly", kBand3},     {21, 208.4f, 2.08f, "Insane", kBand4},
    {21, 500.0f, 3.0f, "Ungodly", kBand4},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Levels, DoorDifficulty, testing::ValuesIn(kRolls), [](const auto& i) {
    // Test names may hold only letters, digits and underscores, so the roll is written in
    // hundredths: level 1 with 75.0 becomes Level1Roll7500.
    return "Level" + std::to_string(i.param.level) + "Roll" + std::to_string(static_cast<int>(i.param.r * 100));
});

TEST(DoorOutsideTheGame, KeepsItsDefaults)
{
    Headless title;
    title.start("Title");
    // Placed under the title's root, outside the game's map, where no draw is queued for it.
    Node* door = title.session->templates().instantiate("Pathways/Path1", title.root());
    title.frames(1);
    auto& pathway = *door->get<PathwayScript>();
    EXPECT_FLOAT_EQ(pathway.Difficulty, 1.0f);
    EXPECT_EQ(pathway.CL, "Easy");
    EXPECT_EQ(door->child("Difficulty")->text()->text, "Difficulty: Easy");
}

struct MissingDoors {
    // Becomes part of a directory name and of the test's name, so it must be plain letters.
    const char* name;
    std::vector<std::string> removed;
    std::vector<int> draws;  // the number of doors, then each door's picture
    std::vector<std::string> doors;
    std::string message;
};

class MissingDoorTemplate : public testing::TestWithParam<MissingDoors> {};

// A copy of the assets lacking door templates, so the tests running beside this one keep theirs.
TEST_P(MissingDoorTemplate, LeavesTheRunPlayable)
{
    const MissingDoors& c = GetParam();
    namespace fs = std::filesystem;
    // The case name and the process id keep the copies of tests running at the same time apart.
    const fs::path assets = fs::temp_directory_path() / ("murkhollow-doors-" + std::string(c.name) + "-" +
                                                          std::to_string(::getpid()));
    fs::remove_all(assets);
    fs::copy(MURKHOLLOW_ASSETS, assets, fs::copy_options::recursive);
    for (const std::string& door : c.removed) fs::remove(assets / "templates/Pathways" / (door + ".json"));

    SessionConfig config;
    config.assets = assets;
    auto random = std::make_unique<ScriptedRandom>(3);
    // Taken before the pointer is moved into the config. The object itself stays where it is, so
    // the test can still queue draws while the session owns it.
    ScriptedRandom& draws = *random;
    config.random = std::move(random);
    GameSession session(std::move(config));
    session.tree().setRethrowErrors(true);
    session.start("Game");
    auto frames = [&session](int n) {
        for (int i = 0; i < n; ++i) session.frame(Headless::kFrame);
    };
    frames(130);  // the opening floor
    Node* player = session.tree().findWithTag("Player");
    Node* map = findPath(session.tree().root(), "Map");
    for (std::size_t i = 0; i < player->child("Enemies")->childCount(); ++i)
        session.tree().destroy(player->child("Enemies")->child(i));
    frames(1);

    // With Path2 gone, the draws 2, 2, 1 ask for two doors with the pictures 2 and 1. The first
    // falls back to Path1, so both doors are Path1.
    for (int d : c.draws) draws.pushInt(d);
    // Capturing starts just before the turn is handed over, so that messages from the opening
    // floor are not searched.
    testing::internal::CaptureStderr();
    player->get<FightManager>()->CurrentTurn = "PlayerDone";
    frames(2);
    const std::string err = testing::internal::GetCapturedStderr();
    // No frame runs after this point, so the copy can go before the checks.
    fs::remove_all(assets);

    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    std::vector<std::string> doors;
    for (Node* child : Fight::living(map))
        if (child->name() != "Background") doors.push_back(child->name());
    EXPECT_EQ(doors, c.doors);
    if (c.doors.empty()) {
        // Nothing to choose from: the next floor is dealt at once.
        EXPECT_FALSE(map->activeSelf());
        EXPECT_EQ(player->get<PlayerStats>()->FloorCount, 1);
        EXPECT_EQ(player->get<FightManager>()->CurrentTurn, "Player");
    }
}

const MissingDoors kMissingDoors[] = {
    {"OnePicture", {"Path2"}, {2, 2, 1}, {"Path1", "Path1"}, "there is no door template \"Pathways/Path2\""},
    {"BothPictures", {"Path1", "Path2"}, {3, 1}, {}, "there are no door templates"},
};

INSTANTIATE_TEST_SUITE_P(Doors, MissingDoorTemplate, testing::ValuesIn(kMissingDoors),
                         [](const auto& i) { return i.param.name; });

TEST(MapPanel, IsHiddenWhenTheGameOpens)
{
    Fight game;
    game.frames(1);
    EXPECT_FALSE(game.node("Map")->activeSelf());
}

}  // namespace
}  // namespace mh::test
