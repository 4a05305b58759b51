#include "draw/FocusRing.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mh {
namespace {

struct Bounds {
    float left, bottom, right, top;
};

Bounds boundsOf(const DrawItem& item)
{
    Bounds b{item.corners[0].x, item.corners[0].y, item.corners[0].x, item.corners[0].y};
    for (const Vec2& c : item.corners) {
        b.left = std::min(b.left, c.x);
        b.right = std::max(b.right, c.x);
        b.bottom = std::min(b.bottom, c.y);
        b.top = std::max(b.top, c.y);
    }
    return b;
}

// Four bands just outside an upright control, each an upright rectangle (the cheap fill of the
// software renderer), together a frame of the ring's width that covers none of the control.
TEST(FocusRing, BandsFrameAnUprightControlFromOutside)
{
    std::vector<DrawItem> items(2);  // what the frame drew before: the ring comes after it
    appendFocusRing(items, {Vec2{100, 200}, Vec2{300, 200}, Vec2{300, 260}, Vec2{100, 260}});
    ASSERT_EQ(items.size(), 6u);
    const float t = kFocusRingWidth;
    const Bounds expected[] = {
        {100 - t, 200 - t, 300 + t, 200},  // below
        {100 - t, 260, 300 + t, 260 + t},  // above
        {100 - t, 200, 100, 260},          // left
        {300, 200, 300 + t, 260},          // right
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const DrawItem& band = items[2 + i];
        EXPECT_EQ(band.kind, DrawItem::Kind::Quad);
        EXPECT_EQ(band.color, kFocusRingColor);
        const Bounds b = boundsOf(band);
        EXPECT_FLOAT_EQ(b.left, expected[i].left) << "band " << i;
        EXPECT_FLOAT_EQ(b.bottom, expected[i].bottom) << "band " << i;
        EXPECT_FLOAT_EQ(b.right, expected[i].right) << "band " << i;
        EXPECT_FLOAT_EQ(b.top, expected[i].top) << "band " << i;
        // Upright: bottom corners level, left corners plumb, as a draw item's corners run.
        EXPECT_FLOAT_EQ(band.corners[0].y, band.corners[1].y) << "band " << i;
        EXPECT_FLOAT_EQ(band.corners[0].x, band.corners[3].x) << "band " << i;
    }
}

// A card turned a quarter: the bands turn with it and still lie outside it.
TEST(FocusRing, BandsTurnWithATurnedControl)
{
    std::vector<DrawItem> items;
    // A 40 x 20 control turned 90 degrees: its bottom runs up the screen.
    appendFocusRing(items, {Vec2{100, 100}, Vec2{100, 140}, Vec2{80, 140}, Vec2{80, 100}});
    ASSERT_EQ(items.size(), 4u);
    const Bounds below = boundsOf(items[0]);
    EXPECT_FLOAT_EQ(below.left, 100);
    EXPECT_FLOAT_EQ(below.right, 100 + kFocusRingWidth) << "the band under the control is to its right now";
    EXPECT_FLOAT_EQ(below.bottom, 100 - kFocusRingWidth);
    EXPECT_FLOAT_EQ(below.top, 140 + kFocusRingWidth);
}

}  // namespace
}  // namespace mh
