#include "FightFixture.h"
#include "draw/Palette.h"

#include "platform/Preferences.h"
#include "state/StatsManagerScript.h"

#include <functional>
#include <string>

namespace mh::test {
namespace {

// The game after the deal of floor 0, with the stats page open.
class StatsPage : public Fight {
public:
    StatsPage()
    {
        frames(1);
        seconds(2.1);
        tap("Player/HUD/OpenInventory");
        tap("Inventory/Main/StatsCard");
    }
    StatsManagerScript& page() { return *node("Inventory/Stats")->get<StatsManagerScript>(); }
    void upgrade(const std::string& row) { tap("Inventory/Stats/Upgrade/" + row + "/Level"); }
    Color pip(const std::string& row, std::size_t i)
    {
        return node("Inventory/Stats/Upgrade/" + row + "/Level")->child(i)->child("Fill")->image()->color;
    }
};

const Color kGold = palette::Gold;
const Color kGreen = palette::Gain;
const Color kGrey = palette::Ash;

TEST(StatUpgrades, ABoughtUpgradeRaisesItsMaximumAndSavesNothingElseHappensAtTheLimit)
{
    struct Case {
        const char* row;
        std::function<int&(Fight&)> stat;
        const char* key;
        int from;
        int points;
        int to;
        std::size_t goldAfter;  // filled pips shown for the new maximum
    };
    auto health = [](Fight& g) -> int& { return g.stats().MaxHealth; };
    auto shield = [](Fight& g) -> int& { return g.stats().MaxShield; };
    auto will = [](Fight& g) -> int& { return g.stats().MaxWillpower; };
    auto quiver = [](Fight& g) -> int& { return g.attack().MaxBolts; };
    const Case cases[] = {
        {"MaxHealth", health, "PlayerMaxHealth", 19, 1, 20, 10},
        {"MaxHealth", health, "PlayerMaxHealth", 20, 3, 20, 10},
        {"MaxHealth", health, "PlayerMaxHealth", 10, 0, 10, 0},
        {"MaxShield", shield, "PlayerMaxShield", 4, 1, 5, 3},
        {"MaxShield", shield, "PlayerMaxShield", 5, 1, 6, 4},
        {"MaxShield", shield, "PlayerMaxShield", 6, 2, 6, 4},
        {"MaxWillpower", will, "PlayerMaxWillpower", 47, 1, 50, 10},
        {"MaxWillpower", will, "PlayerMaxWillpower", 50, 1, 50, 10},
        {"MaxWillpower", will, "PlayerMaxWillpower", 20, 1, 23, 1},
        {"QuiverSize", quiver, "PlayerMaxBolts", 18, 1, 20, 5},
        {"QuiverSize", quiver, "PlayerMaxBolts", 20, 4, 20, 5},
        {"QuiverSize", quiver, "PlayerMaxBolts", 12, 1, 14, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " from " + std::to_string(c.from) + " with " + std::to_string(c.points));
        StatsPage game;
        c.stat(game) = c.from;
        game.page().SP = c.points;
        game.stats().Health = 4;
        game.attack().Bolts = 3;
        game.prefs().setInt(c.key, -1);  // so a save shows
        game.upgrade(c.row);
        bool bought = c.to != c.from;
        EXPECT_EQ(c.stat(game), c.to);
        EXPECT_EQ(game.page().SP, bought ? c.points - 1 : c.points);
        EXPECT_EQ(game.prefs().getInt(c.key), bought ? c.to : -1);
        EXPECT_EQ(game.stats().Health, 4) << "current values are not raised";
        EXPECT_EQ(game.attack().Bolts, 3);
        game.frames(1);
        Node* level = game.node("Inventory/Stats/Upgrade/" + std::string(c.row) + "/Level");
        for (std::size_t i = 0; i < level->childCount(); ++i)
            EXPECT_EQ(game.pip(c.row, i) == kGold, i < c.goldAfter) << "pip " << i + 1;
    }
}

TEST(StatUpgrades, PipsShowBoughtGoldAffordableGreenAndTheRestGrey)
{
    StatsPage game;
    game.stats().MaxHealth = 13;
    game.page().SP = 2;
    game.frames(1);
    for (std::size_t i = 0; i < 10; ++i) {
        Color expected = i < 3 ? kGold : (i < 5 ? kGreen : kGrey);
        EXPECT_EQ(game.pip("MaxHealth", i), expected) << "pip " << i + 1;
    }
    EXPECT_EQ(game.node("Inventory/Stats/Upgrade/MaxHealth/Text")->text()->text, "Max Health : 13");
    EXPECT_EQ(game.node("Inventory/Stats/Upgrade/StatPoints")->text()->text, "Stat Points : 2");

    game.stats().MaxWillpower = 47;
    game.page().SP = 0;
    game.frames(1);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(game.pip("MaxWillpower", i), i < 9 ? kGold : kGrey) << "pip " << i + 1;
    EXPECT_EQ(game.node("Inventory/Stats/Upgrade/MaxWillpower/Text")->text()->text, "Max Willpower : 47");
    EXPECT_EQ(game.node("Inventory/Stats/Upgrade/QuiverSize/Text")->text()->text,
              "Quiver Size : " + std::to_string(game.attack().MaxBolts));
}

TEST(StatUpgrades, ARowWithoutPipsGetsNoLabel)
{
    StatsPage game;
    Node* level = game.node("Inventory/Stats/Upgrade/MaxShield/Level");
    for (std::size_t i = 0; i < level->childCount(); ++i) game.tree().destroy(level->child(i));
    game.frames(1);
    game.node("Inventory/Stats/Upgrade/MaxShield/Text")->text()->text = "untouched";
    game.frames(1);
    EXPECT_EQ(game.node("Inventory/Stats/Upgrade/MaxShield/Text")->text()->text, "untouched");
}

TEST(StatsPageDisplay, ExperienceBarAndLevel)
{
    StatsPage game;
    game.stats().Level = 1;
    game.stats().Experience = 25;
    game.frames(1);
    EXPECT_EQ(game.node("Inventory/Stats/ExperienceBar/Fill")->rect.scale, (Vec3{0.5f, 1, 1}));
    EXPECT_EQ(game.node("Inventory/Stats/Level")->text()->text, "Level : 1");
    game.stats().Level = 3;
    game.stats().Experience = 100;
    game.frames(1);
    EXPECT_FLOAT_EQ(game.node("Inventory/Stats/ExperienceBar/Fill")->rect.scale.x, 100.0f / 90.0f) << "not clamped";
}

TEST(StatsPageDisplay, ResistancesShowTheirPercentInTheirColour)
{
    struct Case {
        int percent;
        Color colour;
    };
    const Case cases[] = {{100, palette::Bone}, {50, palette::Alarm}, {0, palette::Alarm}, {150, palette::Gain}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        StatsPage game;
        game.stats().WindResistance = c.percent;
        game.stats().FireResistance = 100;
        game.stats().WaterResistance = c.percent;
        game.stats().PoisonResistance = 100;
        game.frames(1);
        for (const char* r : {"WR", "WaR"}) {
            Text* label = game.node(std::string("Inventory/Stats/Resistances/") + r + "/Percent")->text();
            EXPECT_EQ(label->text, std::to_string(c.percent) + "%");
            EXPECT_FLOAT_EQ(label->color.r, c.colour.r);
            EXPECT_FLOAT_EQ(label->color.g, c.colour.g);
            EXPECT_FLOAT_EQ(label->color.b, c.colour.b);
        }
        EXPECT_EQ(game.node("Inventory/Stats/Resistances/FR/Percent")->text()->color, palette::Bone);
    }
}

}  // namespace
}  // namespace mh::test
