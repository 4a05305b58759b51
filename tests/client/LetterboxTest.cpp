#include "draw/Letterbox.h"

#include <gtest/gtest.h>

namespace mh {
namespace {

TEST(Letterbox, FitsThePortraitScreenIntoAnyOutputCentred)
{
    struct Case {
        float w, h;
        float height, scale, left, top;
    } cases[] = {
        {720, 1280, 1280, 1, 0, 0},
        {360, 640, 1280, 0.5f, 0, 0},
        {1920, 1080, 1280, 0.84375f, (1920 - 607.5f) / 2, 0},      // landscape: bars left and right
        {720, 1600, 1600, 1, 0, 0},                                // a tall phone (9:20) is filled
        {1170, 2532, 720 * 2532 / 1170.0f, 1.625f, 0, 0},          // 19.5:9
        {720, 1800, 1680, 1, 0, 60},                               // taller than 9:21: bars above and below
        {720, 1000, 1280, 1000 / 1280.0f, (720 - 562.5f) / 2, 0},  // wider than 9:16: bars at the sides
        {1440, 2560, 1280, 2, 0, 0},                               // high-DPI output of a 720 x 1280 window
    };
    for (const auto& c : cases) {
        Letterbox box = Letterbox::fit(c.w, c.h);
        EXPECT_FLOAT_EQ(box.height, c.height) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.left, c.left) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.top, c.top) << c.w << "x" << c.h;
    }
}

TEST(Letterbox, MapsBothWaysWithYFlippedAndBarsOffTheScreen)
{
    Letterbox box = Letterbox::fit(1920, 1080);
    Vec2 topLeft = box.toOutput({0, 1280});
    EXPECT_FLOAT_EQ(topLeft.x, box.left);
    EXPECT_FLOAT_EQ(topLeft.y, 0);
    Vec2 bottomRight = box.toOutput({720, 0});
    EXPECT_FLOAT_EQ(bottomRight.y, 1080);

    for (Vec2 p : {Vec2{0, 0}, Vec2{360, 640}, Vec2{719, 3}, Vec2{12.5f, 1279}}) {
        Vec2 back = box.toLogical(box.toOutput(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
    EXPECT_TRUE(box.onScreen({960, 540}));
    EXPECT_FALSE(box.onScreen({100, 540}));   // the left bar
    EXPECT_FALSE(box.onScreen({1900, 540}));  // the right bar
}

}  // namespace
}  // namespace mh
