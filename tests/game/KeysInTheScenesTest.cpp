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

}  // namespace
}  // namespace mh::test
