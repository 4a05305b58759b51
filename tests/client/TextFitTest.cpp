#include "draw/DrawList.h"
#include "draw/TextFit.h"

#include <gtest/gtest.h>

namespace mh {
namespace {

// Every character as wide as half the size, lines as high as the size: easy to reason about.
class EvenMeasure final : public TextMeasure {
public:
    float width(std::string_view text, float size, bool bold) const override
    {
        return static_cast<float>(text.size()) * size * (bold ? 0.6f : 0.5f);
    }
    float lineHeight(float size) const override { return size; }
};

TEST(TextFit, WrapsAtBlanksKeepingWordsWholeAndInnerGaps)
{
    EvenMeasure m;
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"Slash deals damage", 80, {"Slash deals", "damage"}},  // all 18 characters are 90 wide at size 10
        {"Slash deals damage", 1000, {"Slash deals damage"}},
        {"2/10          HP", 1000, {"2/10          HP"}},          // the blanks between figure and unit stay
        {"Poison Stab\nCost 3", 1000, {"Poison Stab", "Cost 3"}},  // its own line breaks come first
        {"Whirlwind", 20, {"Whirlwind"}},                          // too wide, but never split
        {"a  b", 10, {"a", "b"}},                                  // a break swallows the blanks
    };
    for (const auto& c : cases) EXPECT_EQ(wrapText(c.text, c.width, 10, false, m), c.lines) << c.text;
}

TEST(TextFit, PicksTheLargestSizeThatFitsTheBox)
{
    EvenMeasure m;
    struct Case {
        const char* what;
        const char* text;
        float w, h, preferred;
        float size;
        std::size_t lines;
    } cases[] = {
        {"no size given fills the height", "Murkhollow", 400, 60, 0, 60, 1},
        {"no size given, width decides", "Murkhollow", 200, 60, 0, 40, 1},
        {"the preferred size is kept when it fits", "Murkhollow", 400, 60, 24, 24, 1},
        {"the preferred size shrinks when it does not", "Murkhollow", 100, 60, 24, 20, 1},
        // 20 is too big for one line of 230 and two lines of 20 fit 40: "Floors Cleared :" and "12".
        {"wrapping beats shrinking when there is height", "Floors Cleared : 12", 180, 40, 0, 20, 2},
    };
    for (const auto& c : cases) {
        FittedText fit = fitText(c.text, c.w, c.h, c.preferred, false, m);
        EXPECT_TRUE(fit.fits) << c.what;
        EXPECT_FLOAT_EQ(fit.size, c.size) << c.what;
        EXPECT_EQ(fit.lines.size(), c.lines) << c.what;
        for (const auto& line : fit.lines) EXPECT_LE(m.width(line, fit.size, false), c.w) << c.what;
        EXPECT_LE(static_cast<float>(fit.lines.size()) * m.lineHeight(fit.size), c.h) << c.what;
    }
}

TEST(TextFit, OnTheTypeScaleASizeShrinksStepByStep)
{
    EvenMeasure m;
    struct Case {
        const char* what;
        float w, h, preferred;
        float size;
    } cases[] = {
        // "Murkhollow" is 5 times its size wide.
        {"no size given takes the largest step the height holds", 400, 50, 0, 40},
        {"no size given, the width decides the step", 190, 100, 0, 30},
        {"a size of its own is kept when it fits, on the scale or not", 400, 60, 26, 26},
        {"a size of its own shrinks to the step below", 120, 60, 40, 22},
        {"under the smallest step, whole sizes", 100, 60, 30, 20},
    };
    for (const auto& c : cases) {
        FittedText fit = fitText("Murkhollow", c.w, c.h, c.preferred, false, m, kTypeScale);
        EXPECT_TRUE(fit.fits) << c.what;
        EXPECT_FLOAT_EQ(fit.size, c.size) << c.what;
    }
    EXPECT_TRUE(onTypeScale(30));
    EXPECT_FALSE(onTypeScale(26));
}

// Labels are sized in the normal scale; with the large one in use each takes the same step of it,
// steps down only through it, and with the normal scale back it is fitted as before.
TEST(TextFit, TheCacheDrawsEachLabelAtItsStepOfTheScaleInUse)
{
    EvenMeasure m;
    const TypeScale& large = kLargeTypeScale;
    struct Case {
        const char* what;
        float w, h, preferred;
        float normal, enlarged;
    } cases[] = {
        // "Murkhollow" is 5 times its size wide.
        {"small print", 1000, 200, 22, 22, large[0]},
        {"body text", 1000, 200, 30, 30, large[1]},
        {"a display line", 1000, 200, 60, 60, large[3]},
        {"too narrow for the large body: the large step below", 5 * (large[0] + large[1]) / 2, 200, 30, 30,
         large[0]},
        {"no size of its own: the step its rect holds, enlarged", 1000, large[2] + 1, 0, 40, large[2]},
        {"no size and a rect that holds no step", 1000, 18, 0, 18, 18},
    };
    TextFitCache texts(m);
    for (bool again : {false, true}) {
        for (const Case& c : cases) {
            texts.useScale(kTypeScale);
            EXPECT_FLOAT_EQ(texts.fit("Murkhollow", c.w, c.h, c.preferred, false).size, c.normal) << c.what;
            texts.useScale(large);
            EXPECT_FLOAT_EQ(texts.fit("Murkhollow", c.w, c.h, c.preferred, false).size, c.enlarged)
                << c.what << (again ? ", fitted again" : "");
        }
    }
    for (std::size_t i = 0; i < kTypeScale.size(); ++i) {
        EXPECT_GT(large[i], kTypeScale[i]) << i;
        EXPECT_FLOAT_EQ(onScale(kTypeScale[i], large), large[i]);
    }
    EXPECT_FLOAT_EQ(onScale(26, large), 26);  // off the normal scale: left as it is
}

TEST(TextFit, AWordTooLongForTheBoxOverflowsAtTheSmallestSizeRatherThanSplit)
{
    EvenMeasure m;
    FittedText fit = fitText("Neutralizer potion", 30, 100, 0, false, m);
    EXPECT_FALSE(fit.fits);
    EXPECT_FLOAT_EQ(fit.size, kMinTextSize);
    EXPECT_EQ(fit.lines, (std::vector<std::string>{"Neutralizer", "potion"}));
}

}  // namespace
}  // namespace mh
