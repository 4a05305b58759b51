/*
 * Measures text with the DejaVu faces installed at kFonts, then points the same factory at a
 * folder of broken fonts and at one that does not exist. Most width checks compare two
 * measurements instead of giving a pixel figure, so they state rules of the layout.
 */
#include "draw/FontMetrics.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace mh {
namespace {

const char* const kFonts = "/usr/share/fonts/truetype/dejavu";

// The measure the desktop and the page lay out with: the same figures from the same files on every
// target, which is what makes a screen look alike on both.
TEST(FontMetrics, WidthsFollowTheFacesAdvancesAndSize)
{
    auto measure = makeTextMeasure(kFonts);
    EXPECT_EQ(measure->width("", 32, false), 0.0f);
    const float slash = measure->width("Slash", 32, false);
    EXPECT_GT(slash, 0.0f);
    EXPECT_FLOAT_EQ(measure->width("Slash", 64, false), 2 * slash) << "a width grows with the size";
    EXPECT_GT(measure->width("Slash", 32, true), slash) << "the bold face is wider";
    // The equality needs a width that is the plain sum of its parts, with no adjustment where a
    // word meets the blank.
    EXPECT_FLOAT_EQ(measure->width("Slash Bash", 32, false),
                    slash + measure->width(" ", 32, false) + measure->width("Bash", 32, false));
    EXPECT_NEAR(measure->width("caf\xc3\xa9", 32, false), measure->width("cafe", 32, false), 1.0f)
        << "UTF-8 is read as letters: an e with its accent is as wide as an e";
    // The literal is in two pieces because a hex escape takes in the hex digits after it, and b is
    // one.
    EXPECT_GT(measure->width("a\xff"
                             "b",
                             32, false),
              measure->width("ab", 32, false))
        << "a broken byte stands as a replacement letter";
    EXPECT_NEAR(measure->lineHeight(32), 32 * 1.164f, 0.1f) << "DejaVu Sans: ascent, descent and gap";
}

TEST(FontMetrics, AFileThatIsNoFontIsRefusedWithItsName)
{
    test::TempDir dir;
    // Both faces are bad, but "DejaVuSans-Bold.ttf" does not contain the name looked for, so the
    // error must name the regular one.
    dir.write("DejaVuSans.ttf", "not a font");
    dir.write("DejaVuSans-Bold.ttf", "not a font either");
    try {
        makeTextMeasure(dir.path());
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("DejaVuSans.ttf"), std::string::npos) << e.what();
    }
    EXPECT_THROW(makeTextMeasure(dir / "nowhere"), std::runtime_error);
}

}  // namespace
}  // namespace mh
