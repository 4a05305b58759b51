/*
 * Builds a small fight out of plain nodes and checks which node a key or a focus step lands on
 * there. One fixture lays the nodes out over a running headless game, and the other adds a focus
 * that remembers its place between steps. Keys are first resolved without being pressed, then
 * applied to the tree so that clicks and muting take effect. Layout decides the answers, so the
 * anchor numbers and the order in which nodes are added matter as much as the names.
 */
#include "app/ControlFocus.h"
#include "app/KeyMap.h"
#include "support/HeadlessFixture.h"

#include <gtest/gtest.h>

namespace mh {
namespace {

// The corners are fractions of the parent's rectangle, not of the screen. Without `pressable` the
// node still gets an image, so it can cover others but has no button to press.
Node* place(Node* parent, const std::string& name, Vec2 min, Vec2 max, bool pressable = true)
{
    Node* n = parent->addChild(std::make_unique<Node>(name));
    n->rect.setAnchors(min, max);
    n->addImage();
    if (pressable) n->addButton();
    return n;
}

// A fight laid out the way the game scene lays it: the hand along the bottom, the enemy row
// above it, a panel that can cover both.
struct KeyFixture : ::testing::Test {
    test::Headless game;
    Node* player = nullptr;
    std::vector<Node*> cards, enemies;
    Node* panel = nullptr;

    void SetUp() override
    {
        game.start("Title");
        game.frames(1);
        player = place(game.root(), "Player", {0, 0}, {1, 1}, false);
        Node* hud = place(player, "HUD", {0, 0}, {1, 1}, false);
        // The HUD and Player images fill the whole screen, so both are taken out of raycasts and
        // cannot count as covering a control.
        hud->image()->raycastTarget = false;
        player->image()->raycastTarget = false;
        Node* hand = place(hud, "ActionCards", {0, 0}, {1, 0.2f}, false);
        for (int i = 0; i < 5; ++i)
            cards.push_back(place(hand, "Card" + std::to_string(i), {0.2f * i, 0}, {0.2f * i + 0.2f, 1}));
        // Sits directly on top of the last card: both span 0.8 to 1 across, and the hand ends at
        // 0.2, where this begins.
        place(hud, "Crossbow", {0.8f, 0.2f}, {1, 0.3f});
        Node* row = place(player, "Enemies", {0, 0.5f}, {1, 0.8f}, false);
        for (int i = 0; i < 3; ++i) enemies.push_back(place(row, "Enemy", {0.3f * i, 0}, {0.3f * i + 0.3f, 1}));
        place(player, "OpenSettings", {0.9f, 0.95f}, {1, 1});
        // Added after the player, so it lies over it, but stops at 0.9 so that OpenSettings, from
        // 0.95 up, stays uncovered.
        panel = place(game.root(), "Panel", {0, 0}, {1, 0.9f}, false);
        place(panel, "Exit", {0.4f, 0.1f}, {0.6f, 0.2f});
        panel->setActive(false);
    }
    Node* target(const char* key) { return resolveKey(*game.root(), key).target; }
};

TEST_F(KeyFixture, KeysPressTheCardsEnemiesAndButtonsInTheirPlaces)
{
    struct Case {
        const char* key;
        Node* expected;
    } cases[] = {
        {"1", cards[0]},
        {"3", cards[2]},
        {"5", cards[4]},
        {"6", nullptr},
        {"q", enemies[0]},
        {"W", enemies[1]},
        {"E", enemies[2]},
        {"R", nullptr},
        {"C", findPath(game.root(), "Player/HUD/Crossbow")},
        {"Esc", findPath(game.root(), "Player/OpenSettings")},
        {"Space", nullptr},  // this fight has no will-power card
        {"F", nullptr},
    };
    // The keys mix cases on purpose: "q" and "W" must both reach the enemy row.
    for (const auto& c : cases) EXPECT_EQ(target(c.key), c.expected) << "key " << c.key;
}

TEST_F(KeyFixture, AnOpenPanelTakesTheKeysItCoversAndEscapeClosesWhatIsOnTop)
{
    panel->setActive(true);
    EXPECT_EQ(target("1"), nullptr) << "a card under the panel cannot be reached";
    EXPECT_EQ(target("Q"), nullptr);
    EXPECT_EQ(target("Escape"), findPath(panel, "Exit"));

    game.session->ads().initialize("1234567", true);
    game.seconds(1);
    game.session->ads().show("StartAdvertisement");
    ASSERT_NE(findPath(game.root(), "Advertisement/Close"), nullptr);
    EXPECT_EQ(target("Escape"), findPath(game.root(), "Advertisement/Close"));
    EXPECT_EQ(target("Return"), findPath(game.root(), "Advertisement/Close"));
}

TEST_F(KeyFixture, AppliedKeysClickAndMute)
{
    int pressed = 0;
    cards[1]->button()->onClick.addListener(cards[1], [&] { ++pressed; });
    EXPECT_EQ(applyKey(game.tree(), "2").target, cards[1]);
    // A frame runs before the count is read, so the click need not arrive within applyKey itself.
    game.frames(1);
    EXPECT_EQ(pressed, 1);

    EXPECT_FALSE(game.audio().muted());
    EXPECT_EQ(applyKey(game.tree(), "m").kind, KeyAction::Kind::ToggleMute);
    EXPECT_TRUE(game.audio().muted());
    EXPECT_EQ(applyKey(game.tree(), "6").kind, KeyAction::Kind::None);
}

// The focus on the fixture's fight alone (the title's own buttons put out of the way).
struct FocusFixture : KeyFixture {
    ControlFocus focus;
    void SetUp() override
    {
        // Must come first, since it creates the player and panel that the loop spares; the panel
        // stays inactive.
        KeyFixture::SetUp();
        for (std::size_t i = 0; i < game.root()->childCount(); ++i) {
            Node* n = game.root()->child(i);
            if (n != player && n != panel) n->setActive(false);
        }
    }
    Node* step(FocusStep how) { return focus.step(*game.root(), how); }
};

TEST_F(FocusFixture, FocusStepsTowardsEachSideAndThroughTheHand)
{
    Node* crossbow = findPath(player, "HUD/Crossbow");
    EXPECT_EQ(step(FocusStep::NextCard), cards[0]) << "from no focus, the first card";
    EXPECT_EQ(step(FocusStep::NextCard), cards[1]);
    EXPECT_EQ(step(FocusStep::PreviousCard), cards[0]);
    EXPECT_EQ(step(FocusStep::PreviousCard), cards[4]) << "round the end of the hand";
    // Each case starts where the one before it ended, so their order matters. The wrap above
    // leaves the focus on card 4, and the steps then visit crossbow, enemy 2, enemy 1, enemy 0 and
    // card 0.
    struct Case {
        const char* name;
        FocusStep how;
        Node* expected;
    } cases[] = {
        {"up from the last card to the crossbow above it", FocusStep::Up, crossbow},
        {"up to the enemy straight ahead, not the gear further off", FocusStep::Up, enemies[2]},
        {"left along the row", FocusStep::Left, enemies[1]},
        {"left again", FocusStep::Left, enemies[0]},
        {"down to the card below", FocusStep::Down, cards[0]},
        {"nothing further left: the focus stays", FocusStep::Left, cards[0]},
    };
    for (const Case& c : cases) EXPECT_EQ(step(c.how), c.expected) << c.name;
    EXPECT_EQ(focus.focused(*game.root()), cards[0]);
    // Hiding drops the visible focus but keeps its place, which is why the next Right shows card 0
    // instead of moving on to card 1.
    focus.hide();
    EXPECT_EQ(focus.focused(*game.root()), nullptr) << "the pointer took over";
    EXPECT_EQ(step(FocusStep::Right), cards[0]) << "the first step after the pointer shows where the focus was";
}

TEST_F(FocusFixture, AnOpenPanelTakesTheFocusFromWhatItCoversAndAPressGoesToTheFocus)
{
    step(FocusStep::NextCard);
    panel->setActive(true);
    EXPECT_EQ(focus.focused(*game.root()), nullptr) << "a covered card keeps no ring";
    Node* gear = findPath(player, "OpenSettings");
    Node* exit = findPath(panel, "Exit");
    EXPECT_EQ(step(FocusStep::Next), gear) << "reading order: the gear above the panel first";
    EXPECT_EQ(step(FocusStep::Next), exit);
    EXPECT_EQ(step(FocusStep::Next), gear) << "Tab goes round";
    EXPECT_EQ(step(FocusStep::Previous), exit);
    // Exit's button has no listener here, so pressing it leaves the panel open for the steps that
    // follow.
    EXPECT_EQ(applyKeyWithFocus(game.tree(), focus, "Return", false), exit) << "Return presses the focus";
    focus.hide();
    EXPECT_EQ(applyKeyWithFocus(game.tree(), focus, "Tab", true), nullptr) << "a step presses nothing";
    // Unlike the arrow step after a hide in the test above, this one moves at once, from the
    // hidden Exit back to the gear.
    EXPECT_EQ(focus.focused(*game.root()), gear) << "Shift+Tab goes back from where the focus was";
}

}  // namespace
}  // namespace mh
