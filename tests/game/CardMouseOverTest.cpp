/*
 * Drives hover, selection and flash effects on cards and other HUD nodes through a headless fight,
 * then reads back scale, colour and draw order. Each test sends a pointer event, a tap or a named
 * effect, and then runs frames, because the effects advance only as frames pass. Expected values
 * are therefore tied to frame counts: a reading is taken either at a peak or after enough frames
 * for the effect to have settled. Node pointers are fetched before an effect starts, since a hover
 * can change a card's place among its siblings.
 */
#include "FightFixture.h"
#include "draw/Palette.h"

#include "platform/Preferences.h"
#include "player/CardMouseOver.h"

#include <memory>

namespace mh::test {
namespace {

// The wait and the steps take six frames, so ten leave four to spare and the scale is read at
// rest.
constexpr int kBulgeFrames = 10;  // a wait of 0.01 s and five steps of 0.01 s, a frame each
constexpr int kFlashFrames = 30;  // five steps, 0.2 s, five steps

// The setting has to be in the store before the fight is built, so it goes in through the
// constructor. Tests that build a plain Fight get the tiled hand.
std::unique_ptr<Preferences> fannedStore()
{
    auto prefs = std::make_unique<MemoryPreferences>();
    prefs->setInt("SpacedAttackHand", 0);
    return prefs;
}

// Reads x only, which stands for the whole scale where growth is uniform; the first test checks y
// and z separately.
float scaleOf(const Node* n) { return n->rect.scale.x; }

TEST(CardMouseOver, HoverOverAFannedCardLiftsItAndPutsItBack)
{
    Fight game(fannedStore());
    game.frames(2);
    // One fight serves all five slots, so each card must be back in place before the next lookup:
    // a card left on top would shift the later ones down, and child(slot) would return the wrong
    // card.
    for (std::size_t slot = 0; slot < 5; ++slot) {
        SCOPED_TRACE(testing::Message() << "slot " << slot);
        Node* card = game.hand()->child(slot);
        game.tree().pointerEnter(card);
        game.frames(kBulgeFrames);
        EXPECT_NEAR(scaleOf(card), 1.2f, 1e-5);
        EXPECT_NEAR(card->rect.scale.y, 1.2f, 1e-5);
        EXPECT_FLOAT_EQ(card->rect.scale.z, 1.0f);
        EXPECT_EQ(card->siblingIndex(), game.hand()->childCount() - 1) << "drawn on top";

        game.tree().pointerExit(card);
        game.frames(kBulgeFrames);
        EXPECT_NEAR(scaleOf(card), 1.0f, 1e-5);
        EXPECT_EQ(card->siblingIndex(), slot) << "back in its slot's draw position";
    }
}

TEST(CardMouseOver, InTheTiledHandACardReturnsToItsOwnPlaceInTheRow)
{
    for (std::size_t slot = 0; slot < 5; ++slot) {
        // A new fight for each slot keeps one card's leftover order from affecting the next.
        Fight game;
        game.frames(2);
        Node* card = game.hand()->child(slot);
        game.tree().pointerEnter(card);
        game.frames(kBulgeFrames);
        // Five cards make index 4 the last child, drawn over the others. The card in slot 4 is
        // there already.
        EXPECT_EQ(card->siblingIndex(), 4u) << "drawn on top";
        game.tree().pointerExit(card);
        game.frames(kBulgeFrames);
        EXPECT_EQ(card->siblingIndex(), slot) << "not slid under both neighbours";
        EXPECT_NEAR(scaleOf(card), 1.0f, 1e-5);
    }
}

TEST(CardMouseOver, TheCrossbowGrowsFurtherAndKeepsItsPlace)
{
    Fight game;
    game.frames(2);
    Node* crossbow = game.node("Player/HUD/Crossbow");
    const std::size_t index = crossbow->siblingIndex();
    game.tree().pointerEnter(crossbow);
    // Five frames beyond the usual count, as the growth here is 0.3 rather than 0.2.
    game.frames(kBulgeFrames + 5);
    EXPECT_NEAR(scaleOf(crossbow), 1.3f, 1e-5);
    game.tree().pointerExit(crossbow);
    game.frames(kBulgeFrames + 5);
    EXPECT_NEAR(scaleOf(crossbow), 1.0f, 1e-5);
    EXPECT_EQ(crossbow->siblingIndex(), index);
}

TEST(CardMouseOver, TheWillFlashTurnsTheTextRedAndBackOnTopOfAHover)
{
    struct Case {
        bool hovered;
        float rest;
    };
    // rest is the scale before and after the flash, which adds 0.2 to it: 1.0 peaks at 1.2, and a
    // hovered 1.2 peaks at 1.4.
    for (const Case& c : {Case{false, 1.0f}, Case{true, 1.2f}}) {
        SCOPED_TRACE(testing::Message() << "hovered " << c.hovered);
        Fight game;
        game.frames(2);
        Node* bar = game.node("Player/HUD/Willpower/Card");
        // References, so later checks read the live colours, while barColour and resting below are
        // copies taken before anything changes.
        Text& text = *game.node("Player/HUD/Willpower/Card/WillText")->text();
        Image& backing = *game.node("Player/HUD/Willpower/Card/Backing")->image();
        const Color barColour = backing.color;
        const Color resting = text.color;
        if (c.hovered) {
            game.tree().pointerEnter(bar);
            game.frames(kBulgeFrames);
        }
        bar->get<CardMouseOver>()->invoke("StartBulge", 0);
        // Five frames finish the five growing steps and land in the 0.2 s hold, where colour and
        // scale are both at their peak.
        game.frames(5);
        EXPECT_EQ(text.color, palette::Alarm);
        EXPECT_NEAR(scaleOf(bar), c.rest + 0.2f, 1e-5);
        game.frames(kFlashFrames);
        EXPECT_EQ(text.color, palette::Will);
        EXPECT_EQ(text.color, resting) << "the flash ends in the colour the label had before it";
        EXPECT_NEAR(scaleOf(bar), c.rest, 1e-5);
        EXPECT_EQ(backing.color, barColour) << "the bar is not tinted by the hand";
    }
}

TEST(CardMouseOver, TheActiveCardIsTintedUntilItIsDeselected)
{
    Fight game;
    game.frames(2);
    Node* card = nullptr;
    // With several attack cards in the hand, the last one found is used.
    for (Node* c : Fight::living(game.hand()))
        if (c->get<UseActionCard>()->Type == "Attack") card = c;
    ASSERT_NE(card, nullptr) << "the dealt hand holds an attack card, which waits for a target";
    const Color selected = palette::Hover;
    const Color plain = palette::Plain;

    game.tap(card);
    ASSERT_EQ(game.attack().ActiveCard, card);
    game.frames(1);
    EXPECT_EQ(card->image()->color, selected);
    for (Node* other : Fight::living(game.hand())) {
        if (other == card) continue;
        EXPECT_EQ(other->image()->color, plain);
    }

    // This also leaves nothing selected before the crossbow is tapped below.
    game.tap(card);  // tapped again: deselected
    game.frames(1);
    EXPECT_EQ(card->image()->color, plain);

    game.tap("Player/HUD/Crossbow");
    game.frames(1);
    EXPECT_EQ(game.node("Player/HUD/Crossbow")->image()->color, selected);
}

// Mid-fight, two enemies standing: once this turn's bolt is shot the crossbow looks spent before
// any tap on it, no enemy keeps a target mark for the next card, and the next turn readies it again.
TEST(CardMouseOver, TheCrossbowLooksSpentOnceThisTurnsBoltIsShot)
{
    Fight game;
    game.begin({"Troll", "Troll"});
    Node* crossbow = game.node("Player/HUD/Crossbow");
    const Color plain = palette::Plain;
    auto bowAlpha = [&] { return crossbow->child("Bow")->image()->color.a; };
    // Counts living enemies whose mark has any opacity; a mark is judged by its alpha, not by
    // whether its node is active.
    auto marked = [&] {
        int n = 0;
        for (Node* enemy : Fight::living(game.row())) n += enemy->child("Targeted")->image()->color.a > 0 ? 1 : 0;
        return n;
    };
    game.frames(1);
    EXPECT_EQ(crossbow->image()->color, plain);
    EXPECT_FLOAT_EQ(bowAlpha(), 1);

    // The crossbow is selected first and the enemy tapped second, which is what spends the bolt.
    game.tap(crossbow);
    game.tap(game.enemyNode(0));
    game.frames(2);
    ASSERT_EQ(game.attack().BoltsShoot, 0);
    EXPECT_NE(crossbow->image()->color, plain) << "spent, and shown so";
    EXPECT_LT(bowAlpha(), 0.5f);
    EXPECT_EQ(marked(), 0) << "the shot's target mark is gone";

    game.tap(crossbow);  // a spent crossbow takes no selection
    game.frames(1);
    EXPECT_FALSE(game.attack().ActiveCard);
    Node* slash = game.give(0, "Slash");
    game.tap(slash);
    game.frames(1);
    EXPECT_EQ(game.attack().ActiveCard, slash) << "the next card waits for an enemy of its own";
    EXPECT_EQ(marked(), 0);

    // Set directly instead of playing out a turn, so the single frame after it shows that the look
    // follows the bolt count.
    game.attack().BoltsShoot = 1;  // what the next player turn gives
    game.frames(1);
    EXPECT_EQ(crossbow->image()->color, plain);
    EXPECT_FLOAT_EQ(bowAlpha(), 1);
}

TEST(CardMouseOver, AShineGrowsAndShrinksBack)
{
    Fight game;
    game.frames(2);
    Node* button = game.node("Player/HUD/OpenInventory");
    button->get<CardMouseOver>()->invoke("ShineStart", 1);
    // Read at the top of the growth, after five frames; the sixteen that follow are enough to
    // bring it back to 1.0.
    game.frames(5);
    EXPECT_NEAR(scaleOf(button), 1.2f, 1e-5);
    game.frames(kBulgeFrames + 6);
    EXPECT_NEAR(scaleOf(button), 1.0f, 1e-5);
}

}  // namespace
}  // namespace mh::test
