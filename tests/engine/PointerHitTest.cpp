#include "scene/PointerHit.h"
#include "scene/Node.h"

#include <gtest/gtest.h>

namespace mh {
namespace {

Node* add(Node* parent, const char* name, Vec2 centre, Vec2 size, float rotation = 0)
{
    Node* n = parent->addChild(std::make_unique<Node>(name));
    n->rect.anchorMin = n->rect.anchorMax = {0, 0};
    n->rect.offsetMin = {centre.x - size.x / 2, centre.y - size.y / 2};
    n->rect.offsetMax = {centre.x + size.x / 2, centre.y + size.y / 2};
    n->rect.setRotationZ(rotation);
    return n;
}

Node* button(Node* parent, const char* name, Vec2 centre, Vec2 size, float rotation = 0)
{
    Node* n = add(parent, name, centre, size, rotation);
    n->addImage();
    n->addButton();
    return n;
}

// A fanned hand: five cards turned from +20 to -20 degrees, each one drawn over the one before.
struct Hand : ::testing::Test {
    Node root{"Root"};
    Node* cards[5]{};
    void SetUp() override
    {
        for (int i = 0; i < 5; ++i) {
            static const char* names[] = {"Card0", "Card1", "Card2", "Card3", "Card4"};
            cards[i] = button(&root, names[i], {200.0f + 80.0f * i, 200}, {140, 200}, 20.0f - 10.0f * i);
            Node* picture = add(cards[i], "Picture", {70, 120}, {100, 100});
            picture->addImage();
        }
    }
    Node* pressed(Vec2 p) { return hitTest(root, p).pressable; }
};

TEST_F(Hand, OverlappingCardsResolveToTheOneDrawnOnTop)
{
    struct Case {
        Vec2 point;
        int card;  // -1: nothing
    } cases[] = {
        {{200, 200}, 0},                                     // the first card's middle, left of where the second begins
        {{240, 200}, 1},                                     // both cards cover it; the second is drawn later
        {{360, 200}, 2},  {{520, 200}, 4}, {{580, 200}, 4},  // the last card's right half
        {{200, 400}, -1},                                    // above the hand
    };
    for (const auto& c : cases) {
        Node* expected = c.card < 0 ? nullptr : cards[c.card];
        EXPECT_EQ(pressed(c.point), expected) << "at " << c.point.x << "," << c.point.y;
    }
}

TEST_F(Hand, TurnedCardsAreHitByTheirShapeNotTheirUprightBox)
{
    // The first card leans left (+20 degrees): its upright box would cover the top-right corner,
    // the turned card does not reach it, while the point beyond its top-left edge is now inside.
    Node* first = cards[0];
    for (int i = 1; i < 5; ++i) cards[i]->setActive(false);
    EXPECT_EQ(pressed({200 + 66, 200 + 96}), nullptr);
    EXPECT_EQ(pressed({200 - 80, 200 + 70}), first);
}

TEST_F(Hand, APictureOnTheCardPressesTheCard)
{
    PointerHit hit = hitTest(root, {440, 240});
    EXPECT_EQ(hit.pressable, cards[3]);
    ASSERT_NE(hit.topmost, nullptr);
    EXPECT_EQ(hit.topmost->name(), "Picture");
}

TEST_F(Hand, WhatCoversTheHandDecidesWhetherAPressGoesThrough)
{
    Node* panel = add(&root, "Panel", {360, 640}, {720, 1280});
    Image& background = panel->addImage();
    EXPECT_EQ(pressed({360, 200}), nullptr) << "an open panel swallows presses";

    background.raycastTarget = false;
    EXPECT_EQ(pressed({360, 200}), cards[2]) << "a picture that ignores the pointer lets it through";

    panel->setActive(false);
    background.raycastTarget = true;
    cards[2]->button()->interactable = false;
    EXPECT_EQ(pressed({360, 200}), nullptr) << "a switched-off button blocks what lies beneath";

    EXPECT_EQ(pressed({380, 200}), cards[3]) << "the next card still takes what it covers";
    cards[3]->setActive(false);
    cards[2]->button()->interactable = true;
    EXPECT_EQ(pressed({380, 200}), cards[2]) << "an inactive card is not there at all";
}

TEST(PointerHit, HoverGoesToTheNearestNodeWithPointerEvents)
{
    Node root("Root");
    Node* card = button(&root, "Card", {360, 640}, {200, 300});
    card->addPointerEvents();
    Node* picture = add(card, "Picture", {100, 150}, {50, 50});
    picture->addImage();
    Node* toggle = add(&root, "Switch", {100, 100}, {120, 60});
    toggle->addToggle();

    PointerHit onPicture = hitTest(root, {360, 640});
    EXPECT_EQ(onPicture.hoverable, card);
    EXPECT_EQ(onPicture.pressable, card);
    PointerHit onToggle = hitTest(root, {100, 100});
    EXPECT_EQ(onToggle.pressable, toggle);
    EXPECT_EQ(onToggle.hoverable, nullptr);
}

}  // namespace
}  // namespace mh
