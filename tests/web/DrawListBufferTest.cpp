#include "web/FakePage.h"

#include "scene/RectMath.h"

#include <gtest/gtest.h>

namespace mh {
namespace {

// The page paints only what it reads back; every field it reads must land where it looks.
TEST(DrawListBuffer, EveryFieldLandsWhereThePageReadsItInCanvasPixels)
{
    const Letterbox box = Letterbox::fit(1170, 2532);  // a phone at three canvas pixels a point
    DrawItem quad;
    quad.kind = DrawItem::Kind::Quad;
    quad.corners = {Vec2{0, 0}, Vec2{720, 0}, Vec2{720, 1280}, Vec2{0, 1280}};
    quad.color = Color{1, 0, 0.5f, 0.25f};
    DrawItem text;
    text.kind = DrawItem::Kind::TextLine;
    text.corners = {Vec2{100, 200}, Vec2{300, 200}, Vec2{300, 230}, Vec2{100, 230}};
    text.name = "Frost \xC3\xA9tude";  // UTF-8 carried byte for byte
    text.size = 24;
    text.bold = true;
    text.anchor = 1;
    DrawItem sprite;
    sprite.kind = DrawItem::Kind::Sprite;
    sprite.name = "Enemies/Slime";
    sprite.uv = {0.25f, 0, 0.75f, 1};

    DrawListBuffer buffer;
    buffer.encode({quad, text, sprite}, FrameChange{true, true, {}, box});

    ASSERT_EQ(test::wordAt(buffer, 0), DrawListBuffer::kMagic);
    ASSERT_EQ(test::wordAt(buffer, 1), 3u);
    EXPECT_EQ(test::wordAt(buffer, 2) + test::wordAt(buffer, 3), buffer.size());
    const Vec2 topLeft = box.toOutput({0, box.height});
    EXPECT_FLOAT_EQ(test::floatAt(buffer, 4), topLeft.x);
    EXPECT_FLOAT_EQ(test::floatAt(buffer, 5), topLeft.y);
    EXPECT_FLOAT_EQ(test::floatAt(buffer, 6), kScreenWidth * box.scale);
    EXPECT_FLOAT_EQ(test::floatAt(buffer, 7), box.height * box.scale);
    EXPECT_FLOAT_EQ(test::floatAt(buffer, 8), box.scale);
    EXPECT_EQ(test::wordAt(buffer, 9), 1u);  // the whole canvas

    auto items = test::readItems(buffer);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, 0);
    EXPECT_EQ(items[0].colour, 0x40'80'00'FFu);  // a b g r from the highest byte
    // Logical y runs up from the bottom; the canvas runs down from the top.
    const Vec2 bl = box.toOutput({0, 0}), tl = box.toOutput({0, 1280});
    EXPECT_FLOAT_EQ(items[0].corners[1], bl.y);
    EXPECT_FLOAT_EQ(items[0].corners[5], tl.y);
    EXPECT_LT(items[0].corners[5], items[0].corners[1]);

    EXPECT_EQ(items[1].kind, 3);
    EXPECT_TRUE(items[1].bold);
    EXPECT_EQ(items[1].name, "Frost \xC3\xA9tude");
    EXPECT_FLOAT_EQ(items[1].size, 24 * box.scale);
    EXPECT_FLOAT_EQ(items[1].anchor, 1);
    EXPECT_FLOAT_EQ(items[1].corners[2] - items[1].corners[0], 200 * box.scale);

    EXPECT_EQ(items[2].kind, 2);
    EXPECT_EQ(items[2].name, "Enemies/Slime");
    EXPECT_FLOAT_EQ(items[2].uv[0], 0.25f);
    EXPECT_FLOAT_EQ(items[2].uv[2], 0.75f);
}

// A part of the canvas changed: every item is still written, those reaching the part are marked.
TEST(DrawListBuffer, OnlyItemsReachingTheChangedAreaAreMarkedForPainting)
{
    const Letterbox box = Letterbox::fit(720, 1280);
    DrawItem left, right;
    left.corners = {Vec2{0, 0}, Vec2{100, 0}, Vec2{100, 100}, Vec2{0, 100}};
    right.corners = {Vec2{600, 0}, Vec2{700, 0}, Vec2{700, 100}, Vec2{600, 100}};
    const PixelBox area{0, 1180, 100, 1280};  // the bottom-left corner, in canvas pixels
    DrawListBuffer buffer;
    buffer.encode({left, right}, FrameChange{true, false, area, box});
    EXPECT_EQ(test::wordAt(buffer, 9), 0u);
    EXPECT_EQ(test::wordAt(buffer, 10), 0u);
    EXPECT_EQ(test::wordAt(buffer, 11), 1180u);
    EXPECT_EQ(test::wordAt(buffer, 12), 100u);
    EXPECT_EQ(test::wordAt(buffer, 13), 1280u);
    auto items = test::readItems(buffer);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].repaint);
    EXPECT_FALSE(items[1].repaint);
}

TEST(DrawListBuffer, AnEmptyListIsAHeaderAlone)
{
    DrawListBuffer buffer;
    buffer.encode({}, FrameChange{true, true, {}, Letterbox::fit(720, 1280)});
    EXPECT_EQ(buffer.size(), DrawListBuffer::kHeaderWords * 4);
    EXPECT_EQ(test::wordAt(buffer, 1), 0u);
}

}  // namespace
}  // namespace mh
