/*
 * Checks that the settings panel, the scene and the stored preferences agree on the hand layout
 * and the easy-mode factor. Each test starts a Fight, on a prepared store where a stored value
 * matters, and runs frames before it looks at anything. Taps then go through the panel's own
 * controls, and the store is read back after them. Layouts are compared by anchors and tilt:
 * expectTiled and expectFanned pass the two buttons and the five hand slots to expectRect.
 */
#include "FightFixture.h"

#include "platform/Preferences.h"

#include <map>
#include <memory>

namespace mh::test {
namespace {

struct Rect {
    Vec2 min, max;
    float tilt;
};

// Leaves the offsets out, because expectRect demands zero offsets of the node it checks.
Rect rectOf(const Node* n) { return {n->rect.anchorMin, n->rect.anchorMax, n->rect.eulerAngles().z}; }

void expectRect(const Node* n, Rect want)
{
    // The helper runs in loops over slots, so the path is what tells a failing node from its
    // neighbours.
    SCOPED_TRACE(n->path());
    EXPECT_NEAR(n->rect.anchorMin.x, want.min.x, 1e-5);
    EXPECT_NEAR(n->rect.anchorMin.y, want.min.y, 1e-5);
    EXPECT_NEAR(n->rect.anchorMax.x, want.max.x, 1e-5);
    EXPECT_NEAR(n->rect.anchorMax.y, want.max.y, 1e-5);
    // Compared as a plain number with no wrap at 360, so a tilt of -5 has to be given as 355.
    EXPECT_NEAR(n->rect.eulerAngles().z, want.tilt, 1e-4);
    EXPECT_EQ(n->rect.offsetMin, (Vec2{0, 0}));
    EXPECT_EQ(n->rect.offsetMax, (Vec2{0, 0}));
}

// The tiled hand with neighbours `step` apart, and the fanned one; buttons included.
void expectTiled(Fight& game, float step)
{
    expectRect(game.node("Player/HUD/OpenInventory"), {{0.16f, 0.3f}, {0.48f, 1.5f}, 0});
    expectRect(game.node("Player/HUD/Crossbow"), {{0.52f, 0.3f}, {0.84f, 1.5f}, 0});
    auto slots = Fight::living(game.hand());
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(slots.size(), 5u);
    for (std::size_t k = 0; k < slots.size(); ++k) {
        // With a step of 0.2, slot 2 has x = 0.4 and spans -0.1 to 0.092, and slot 3 starts at
        // 0.1: the cards never overlap, and 4% of the step stays free between them.
        const float x = step * static_cast<float>(k);
        expectRect(slots[k], {{x - 0.5f, 5.5f}, {x - 0.5f + step * 0.96f, 13}, 0});  // side by side
    }
}
void expectFanned(Fight& game)
{
    expectRect(game.node("Player/HUD/OpenInventory"), {{0.01f, 2}, {0.2f, 3}, 0});
    expectRect(game.node("Player/HUD/Crossbow"), {{0.8f, 2}, {0.99f, 3}, 0});
    // The middle card stands upright; 355 and 350 mirror the 5 and 10 on the other side.
    const float tilts[] = {10, 5, 0, 355, 350};
    auto slots = Fight::living(game.hand());
    // The loop indexes tilts by slot, so more than five slots must not get past this line.
    ASSERT_EQ(slots.size(), 5u);
    for (std::size_t k = 0; k < slots.size(); ++k) {
        // Cards are 0.4 wide but only 0.15 apart, so they overlap: slot 1 spans 0.15 to 0.55 and
        // slot 2 already starts at 0.3.
        const float x = 0.15f * static_cast<float>(k);
        expectRect(slots[k], {{x, 0.5f}, {x + 0.4f, 8}, tilts[k]});
    }
}

Toggle& toggle(Fight& game, const char* name) { return *game.node(std::string("Settings/Options/") + name)->toggle(); }

TEST(Settings, AFreshStoreStartsTiledAtTheCloseStepAndHidesThePanel)
{
    Fight game;
    game.frames(1);
    EXPECT_EQ(game.prefs().getInt("SpacedAttackHand"), 1);
    EXPECT_TRUE(toggle(game, "TiledCards").isOn());
    EXPECT_FALSE(toggle(game, "EasyMode").isOn());
    EXPECT_FALSE(game.node("Settings")->activeSelf());
    expectTiled(game, 0.2f);
}

TEST(Settings, SwitchingTheHandOffAndOnFansThenSpreadsIt)
{
    Fight game;
    game.frames(1);
    game.tap("Player/OpenSettings");
    ASSERT_TRUE(game.node("Settings")->activeSelf());

    game.tap("Settings/Options/TiledCards");
    EXPECT_EQ(game.prefs().getInt("SpacedAttackHand"), 0);
    expectFanned(game);

    game.tap("Settings/Options/TiledCards");
    EXPECT_EQ(game.prefs().getInt("SpacedAttackHand"), 1);
    // Switching on again does not return to the starting layout: the step is now 0.4, where a
    // fresh start gave 0.2.
    expectTiled(game, 0.4f);

    game.tap("Settings/Options/Close");
    EXPECT_FALSE(game.node("Settings")->activeSelf());
}

TEST(Settings, AStoredFannedChoiceKeepsTheScenesHand)
{
    auto prefs = std::make_unique<MemoryPreferences>();
    prefs->setInt("SpacedAttackHand", 0);
    Fight game(std::move(prefs));
    // A second copy of the scene, untouched by the running game, gives the expected rectangles. It
    // has to stay alive as long as nodes found in it are used.
    auto file = game.session->scenes().load("Game");
    game.frames(1);
    EXPECT_EQ(game.prefs().getInt("SpacedAttackHand"), 0);
    EXPECT_FALSE(toggle(game, "TiledCards").isOn());
    for (const char* path : {"Player/HUD/OpenInventory", "Player/HUD/Crossbow"}) {
        Rect want = rectOf(findPath(file.get(), path));
        expectRect(game.node(path), want);
    }
    auto slots = Fight::living(game.hand());
    Node* fileHand = findPath(file.get(), "Player/HUD/ActionCards");
    // Equal counts let one index walk both hands.
    ASSERT_EQ(slots.size(), fileHand->childCount());
    for (std::size_t k = 0; k < slots.size(); ++k) expectRect(slots[k], rectOf(fileHand->child(k)));
    // The scene's own hand is the fanned one, so the stored choice shows as chosen.
    expectFanned(game);
}

// A store holding a saved run, so the game scene keeps the stored easy-mode factor.
std::map<std::string, PrefValue, std::less<>> storeWithSavedRun()
{
    Fight game;
    game.seconds(2.5);
    EXPECT_TRUE(game.prefs().hasKey("BETA_SaveData"));
    // Returned by value, so the saved run outlives the game that made it.
    return game.prefs().values();
}

TEST(Settings, EasyModeFollowsTheStoredFactor)
{
    // One saved run serves all cases; each copies it into a store of its own.
    const auto saved = storeWithSavedRun();
    struct Case {
        float stored;
        bool shownOn;
        float afterStart;
    };
    // A factor below 1 shows as on and is kept, even 0.5, while 1.5 shows as off and is brought
    // down to 1 at the start.
    for (const Case& c : {Case{0.75f, true, 0.75f}, Case{1.0f, false, 1.0f}, Case{1.5f, false, 1.0f},
                          Case{0.5f, true, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored);
        auto prefs = std::make_unique<MemoryPreferences>();
        prefs->replaceAll(saved);
        // Set after replaceAll, so that the case's factor lies on top of the saved values.
        prefs->setFloat("BETA_BabyMode", c.stored);
        Fight game(std::move(prefs));
        game.frames(1);
        EXPECT_EQ(toggle(game, "EasyMode").isOn(), c.shownOn);
        EXPECT_FLOAT_EQ(game.prefs().getFloat("BETA_BabyMode"), c.afterStart);

        game.tap("Player/OpenSettings");
        game.tap("Settings/Options/EasyMode");
        // Switching off stores 1, whatever the factor was, and switching on stores 0.75.
        EXPECT_FLOAT_EQ(game.prefs().getFloat("BETA_BabyMode"), c.shownOn ? 1.0f : 0.75f);
    }
}

}  // namespace
}  // namespace mh::test
