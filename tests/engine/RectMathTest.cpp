/*
 * Checks where a rect lands on a 720 x 1280 screen whose origin is the bottom left, with y running
 * up. childBox() places one layout inside a parent box and boxOf() does the same for a node
 * through its parents. The tests build rects with layout() and compare the resulting corners,
 * scale and hit tests with positions worked out by hand.
 */
#include "scene/RectMath.h"
#include "scene/Node.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mh {
namespace {

void expectNear(Vec2 actual, Vec2 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

RectLayout layout(Vec2 aMin, Vec2 aMax, Vec2 oMin = {}, Vec2 oMax = {}, float rotation = 0, Vec2 scale = {1, 1})
{
    RectLayout r;
    r.anchorMin = aMin;
    r.anchorMax = aMax;
    r.offsetMin = oMin;
    r.offsetMax = oMax;
    r.setRotationZ(rotation);
    r.scale = {scale.x, scale.y, 1};
    return r;
}

struct BoxCase {
    const char* what;
    RectLayout rect;
    // Three corners fix the position, size, turn and mirroring of the box, so the fourth is left
    // out.
    Vec2 bottomLeft, bottomRight, topLeft;
};

TEST(RectMath, ChildBoxPlacesAnchorsOffsetsRotationAndScaleAboutTheCentre)
{
    // In the quarter turn the bottom-left corner starts at (-50, -25) from the centre; (x, y)
    // becomes (-y, x), so it moves to (25, -50), which is (385, 590) on screen.
    const BoxCase cases[] = {
        {"the whole screen", layout({0, 0}, {1, 1}), {0, 0}, {720, 0}, {0, 1280}},
        {"anchored quarter", layout({0.5f, 0.5f}, {1, 1}), {360, 640}, {720, 640}, {360, 1280}},
        {"offsets in pixels", layout({0, 0}, {0, 0}, {10, 20}, {110, 70}), {10, 20}, {110, 20}, {10, 70}},
        {"offsets grow an anchored rect",
         layout({0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -25}, {50, 25}),
         {310, 615},
         {410, 615},
         {310, 665}},
        // 100 x 50 centred at (360, 640), turned a quarter anticlockwise: width now runs up.
        {"turned 90 degrees",
         layout({0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -25}, {50, 25}, 90),
         {385, 590},
         {385, 690},
         {335, 590}},
        {"halved about the centre",
         layout({0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -25}, {50, 25}, 0, {0.5f, 0.5f}),
         {335, 627.5f},
         {385, 627.5f},
         {335, 652.5f}},
        {"mirrored by a negative scale",
         layout({0, 0}, {0, 0}, {0, 0}, {100, 100}, 0, {-1, 1}),
         {100, 0},
         {0, 0},
         {100, 100}},
    };
    for (const auto& c : cases) {
        NodeBox box = childBox(screenBox(), c.rect);
        expectNear(box.corner(0, 0), c.bottomLeft, c.what);
        expectNear(box.corner(1, 0), c.bottomRight, c.what);
        expectNear(box.corner(0, 1), c.topLeft, c.what);
    }
}

TEST(RectMath, ChildrenFollowTheirParentsTurnAndScale)
{
    Node root("Root");
    Node* card = root.addChild(std::make_unique<Node>("Card"));
    card->rect = layout({0.5f, 0.5f}, {0.5f, 0.5f}, {-100, -150}, {100, 150}, 90, {2, 2});
    Node* picture = card->addChild(std::make_unique<Node>("Picture"));
    picture->rect = layout({0, 0.5f}, {0.5f, 1});  // the card's top-left quarter

    // The card is 200 x 300 at (360, 640), doubled and turned: its top-left quarter lands to the
    // lower-left of the centre, with the quarter's own centre 150 left and 100 down.
    NodeBox box = boxOf(*picture);
    // Measured from the card's centre, the picture's centre is (-50, 75); doubling gives (-100,
    // 150) and the quarter turn gives (-150, -100).
    expectNear(box.centre(), {360 - 150, 640 - 100}, "picture centre");
    // The picture's own scale is 1, so the 2 comes from the card.
    EXPECT_NEAR(box.toScreen.scaleX(), 2, 1e-4);
    EXPECT_TRUE(box.contains({360 - 150, 640 - 100}));
    EXPECT_FALSE(box.contains({360 + 150, 640 + 100}));
}

TEST(RectMath, ContainsRespectsTheTurnedShapeAndEdgeOnRects)
{
    // The half diagonal is 100 * sqrt(2), about 141.4, so 140 straight up is just inside.
    RectLayout diamond = layout({0.5f, 0.5f}, {0.5f, 0.5f}, {-100, -100}, {100, 100}, 45);
    NodeBox box = childBox(screenBox(), diamond);
    EXPECT_TRUE(box.contains({360, 640 + 140}));       // up the diagonal, inside the turned square
    EXPECT_FALSE(box.contains({360 + 95, 640 + 95}));  // a corner of the unturned square, now outside

    RectLayout edgeOn = layout({0.5f, 0.5f}, {0.5f, 0.5f}, {-100, -100}, {100, 100});
    // A quarter turn about x leaves the rect no height on screen, so even its centre must not
    // count as a hit.
    edgeOn.setEulerAngles({90, 0, 0});
    EXPECT_FALSE(childBox(screenBox(), edgeOn).contains({360, 640}));
}

}  // namespace
}  // namespace mh
