#include "FightFixture.h"
#include "app/KeyMap.h"
#include "frontend/Tutorial.h"

namespace mh::test {
namespace {

bool shown(Headless& game, const std::string& path)
{
    Node* n = game.node(path);
    return n && n->activeInHierarchy();
}

std::string nameOf(const Node* n)
{
    return n ? n->parent() ? nameOf(n->parent()) + "/" + n->name() : n->name() : "nothing";
}

void press(Headless& game, const char* key)
{
    applyKey(game.tree(), key);
    game.seconds(0.1);
}

TEST(KeysInTheScenes, InventoryPagesAndSettingsOpenAndCloseByKey)
{
    Fight game;
    game.begin({"Slime"});
    struct Step {
        const char* key;
        const char* tapFirst;  // a page button tapped before the key, or none
        bool inventory, itemPage, settings;
    } steps[] = {
        {"I", nullptr, true, false, false},
        {"Escape", nullptr, false, false, false},  // the main page's Exit
        {"I", "Inventory/Main/ItemInventoryCard", true, true, false},
        {"Escape", nullptr, true, false, false},  // the item page's Exit goes back a page
        {"Escape", nullptr, false, false, false},
        {"Escape", nullptr, false, false, true},  // nothing open: Esc opens the settings
        {"I", nullptr, false, false, true},       // the settings cover the inventory button
        {"Escape", nullptr, false, false, false},
    };
    for (const auto& s : steps) {
        press(game, s.key);
        if (s.tapFirst) {
            game.tap(s.tapFirst);
            game.seconds(0.1);
        }
        EXPECT_EQ(shown(game, "Inventory"), s.inventory) << "after " << s.key;
        EXPECT_EQ(shown(game, "Inventory/ItemInventory"), s.itemPage) << "after " << s.key;
        EXPECT_EQ(shown(game, "Settings"), s.settings) << "after " << s.key;
    }
}

TEST(KeysInTheScenes, DigitsTakeADoorOnceTheMapIsOpen)
{
    Fight game;
    game.begin({"Slime"});
    game.give(0, "Slash");
    game.enemy(0).Health = 1;
    game.random().pushInt(3);
    press(game, "Q");
    press(game, "1");
    for (int i = 0; i < 600 && game.fm().CurrentTurn != "ChoosingMap"; ++i) game.frames(1);
    ASSERT_EQ(game.fm().CurrentTurn, "ChoosingMap");
    game.seconds(0.5);
    ASSERT_TRUE(shown(game, "Map"));
    press(game, "1");
    game.seconds(0.5);
    EXPECT_NE(game.fm().CurrentTurn, "ChoosingMap") << "the first door was taken";
    EXPECT_FALSE(shown(game, "Map"));
}

TEST(KeysInTheScenes, ReturnMovesTheTutorialOn)
{
    Headless game;
    game.start("Tutorial");
    game.seconds(1);
    Node* holder = nullptr;
    for (std::size_t i = 0; i < game.root()->childCount() && !holder; ++i)
        if (game.root()->child(i)->get<Tutorial>()) holder = game.root()->child(i);
    if (!holder && game.root()->get<Tutorial>()) holder = game.root();
    ASSERT_NE(holder, nullptr);
    Tutorial& tutorial = *holder->get<Tutorial>();
    const int before = tutorial.Stage;
    press(game, "Return");
    EXPECT_EQ(tutorial.Stage, before + 1);
}

TEST(KeysInTheScenes, TheTitlesButtonsHaveKeys)
{
    struct Case {
        const char* key;
        const char* button;
    } cases[] = {{"Return", "Gate/EndlessMode"}, {"T", "Gate/StoryMode"}, {"Q", nullptr}};
    for (const auto& c : cases) {
        Headless game;
        game.start("Title");
        game.frames(1);
        Node* expected = c.button ? game.node(c.button) : nullptr;
        EXPECT_EQ(resolveKey(*game.root(), c.key).target, expected) << c.key;
    }
}

// Every button of the shop, the inventory's pages and the settings has a digit while its panel is
// on top, counted in reading order; the ways out keep Esc and the shop's inventory button keeps I.
TEST(KeysInTheScenes, DigitsPressTheOpenPanelsButtonsInReadingOrder)
{
    struct Case {
        std::vector<std::string> opening;  // keys pressed first; "shop" opens the shop as floor 10 does
        const char* unlocked;              // a crossbow unlocked during the run, or none
        std::vector<const char*> digits;   // what 1, 2, ... press; the next digit presses nothing
    } cases[] = {
        {{"shop"},
         nullptr,
         {"Shop/Background/Shop/HealthPotion", "Shop/Background/Shop/WillPotion", "Shop/Background/Shop/Neutralizer",
          "Shop/Background/Shop/Bolt", "Shop/Background/Shop/BulkBolts", "Shop/Background/Shop/Meal"}},
        {{"I"},
         nullptr,
         {"Inventory/Main/CrossbowCard", "Inventory/Main/CardInventoryCard", "Inventory/Main/ItemInventoryCard",
          "Inventory/Main/StatsCard"}},
        {{"shop", "I"},
         nullptr,  // the inventory opened from the shop lies on top of it
         {"Inventory/Main/CrossbowCard", "Inventory/Main/CardInventoryCard", "Inventory/Main/ItemInventoryCard",
          "Inventory/Main/StatsCard"}},
        {{"I", "3"},
         nullptr,
         {"Inventory/ItemInventory/HealthPotion", "Inventory/ItemInventory/WillPotion",
          "Inventory/ItemInventory/Neutralizer", "Inventory/ItemInventory/LeatherStraps"}},
        {{"I", "4"},
         nullptr,
         {"Inventory/Stats/Upgrade/MaxHealth/Level", "Inventory/Stats/Upgrade/MaxShield/Level",
          "Inventory/Stats/Upgrade/MaxWillpower/Level", "Inventory/Stats/Upgrade/QuiverSize/Level"}},
        {{"I", "1"}, nullptr, {"Inventory/Crossbows/BasicCrossbow"}},  // locked crossbows are off the page
        {{"I", "1"}, "FireCrossbow", {"Inventory/Crossbows/BasicCrossbow", "Inventory/Crossbows/FireCrossbow"}},
        {{"I", "2"}, nullptr, {}},  // the card page has nothing to press but its way back
        {{"Escape"},
         nullptr,
         {"Settings/Game/Speed", "Settings/Game/Sound/Volume", "Settings/Game/Sound/MusicVolume",
          "Settings/Game/Sound/Mute", "Settings/Game/Sound/MusicMute", "Settings/Options/TiledCards",
          "Settings/Options/EasyMode", "Settings/Options/Motion", "Settings/Options/TextSize",
          "Settings/Options/Links/SDL"}},  // no Vibration on a desktop; the ten digits reach no further
    };
    for (const auto& c : cases) {
        Fight game;
        game.begin({"Slime"});
        if (c.unlocked) game.prefs().setInt(c.unlocked, 1);
        std::string opened;
        for (const auto& step : c.opening) {
            opened += step + " ";
            if (step == "shop") {
                game.node("Shop")->setActive(true);
                game.seconds(0.1);
            } else {
                press(game, step.c_str());
            }
        }
        for (std::size_t i = 0; i <= c.digits.size() && i < 10; ++i) {
            const std::string digit(1, i == 9 ? '0' : static_cast<char>('1' + i));
            Node* expected = i < c.digits.size() ? game.node(c.digits[i]) : nullptr;
            EXPECT_EQ(nameOf(resolveKey(*game.root(), digit).target), nameOf(expected))
                << "after " << opened << "key " << digit;
        }
    }
}

TEST(KeysInTheScenes, TheShopsInventoryButtonAndItsWayOutHaveKeys)
{
    Fight game;
    game.begin({"Slime"});
    game.node("Shop")->setActive(true);
    game.seconds(0.1);
    struct Step {
        const char* key;
        bool inventory, shop;
    } steps[] = {
        {"I", true, true},         // the shop's own "Inventory" button
        {"Escape", false, true},   // closes the inventory, back in the shop
        {"Escape", false, false},  // leaves the shop
    };
    for (const auto& s : steps) {
        press(game, s.key);
        EXPECT_EQ(shown(game, "Inventory"), s.inventory) << "after " << s.key;
        EXPECT_EQ(shown(game, "Shop"), s.shop) << "after " << s.key;
    }
}

}  // namespace
}  // namespace mh::test
