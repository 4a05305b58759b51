/*
 * Checks the pixel letters from their text file to the draw list. A tiny alphabet is parsed into
 * an atlas, a measure built on it adds up widths, and a label is split into letter quads with runs
 * of the fallback font between them. The fallback here has simple widths, so a sum shows which
 * part came from where. The last test parses the alphabet that ships with the game.
 */
#include "draw/Letters.h"
#include "draw/DrawList.h"
#include "scene/Node.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace mh {
namespace {

// Two letters three rows high: "I" one column wide, "o" two.
const char* const kSmall = "letters\nem 3\nascent 2\nline 4\n"
                           "glyph I\n#\n#\n.\n"
                           "glyph o\n##\n##\n..\n"
                           "glyph space\n.\n.\n.\n";

// Every character a unit wide at size 1, so a fallback run is easy to tell in a width.
class UnitMeasure final : public TextMeasure {
public:
    float width(std::string_view text, float size, bool) const override
    {
        // This counts bytes, not characters: an accented e is two bytes in UTF-8 and comes out 2 x
        // size wide.
        return static_cast<float>(text.size()) * size;
    }
    float lineHeight(float size) const override { return size; }
};

TEST(Letters, AFileIsToldFromASpriteAndItsFaultsNameTheLine)
{
    // A comment line may stand before the header that marks a letters file.
    EXPECT_TRUE(isLettersFile("# ours\nletters\n"));
    EXPECT_FALSE(isLettersFile("palette\n. transparent\n"));
    struct Case {
        const char* what;
        std::string text;
        const char* fault;
    } cases[] = {
        {"no header", "em 3\n", "<l>:1: a letters file starts with 'letters'"},
        {"a row too few", "letters\nem 3\nglyph I\n#\n#\n", "<l>:6: 'I' needs 3 rows"},
        {"ragged rows", "letters\nem 2\nglyph o\n##\n#\n", "<l>:5: the rows of 'o' differ in width"},
        {"a stray colour", "letters\nem 1\nglyph o\n#x\n", "<l>:4: a row of 'o' holds only '#' and '.'"},
        {"drawn twice", "letters\nem 1\nglyph o\n#\nglyph o\n#\n", "<l>:5: 'o' is drawn twice"},
        {"a name of two characters", "letters\nglyph ab\n", "<l>:2: 'ab' is not a printable ASCII"},
        {"nothing drawn", "letters\nem 10\n", "no letters are drawn"},
        {"an ascent past the letters", "letters\nem 2\nascent 5\nglyph o\n#\n#\n", "taller than the letters"},
    };
    for (const Case& c : cases) {
        try {
            parseLetters(c.text, "<l>");
            // Reached only when nothing was thrown; the failure is noted and the loop goes on to
            // the next case.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const SpriteError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(Letters, TheAtlasHoldsEachLetterAndItsBoldUnderIt)
{
    const Letters letters = parseLetters(kSmall, "<l>");
    ASSERT_NE(letters.find('o'), nullptr);
    EXPECT_EQ(letters.find('x'), nullptr);
    EXPECT_EQ(letters.find(0xC3), nullptr) << "a byte of UTF-8 is no letter";
    const SpritePixels& atlas = letters.atlas;
    // Two sets of 3 rows: the regular letters in rows 0 to 2 and the bold ones in rows 3 to 5, at
    // the same x.
    EXPECT_EQ(atlas.height, 6);
    const Letters::Glyph o = *letters.find('o');
    EXPECT_EQ(o.width, 2);
    EXPECT_EQ(atlas.at(o.x, 0), 0xFFFFFFFFu);
    // The bold "o" needs a third column, so that column belongs to the letter in the regular rows
    // too and stays empty there.
    EXPECT_EQ(atlas.at(o.x + 2, 0), 0u) << "the regular o is two columns";
    EXPECT_EQ(atlas.at(o.x + 2, 3), 0xFFFFFFFFu) << "the bold o is three";
    EXPECT_EQ(atlas.at(o.x, 2), 0u);
}

TEST(Letters, AMeasureCountsLettersGapsAndTheFallbackRuns)
{
    auto letters = std::make_shared<const Letters>(parseLetters(kSmall, "<l>"));
    UnitMeasure fallback;
    // With an em of 3, size 3 makes a letter pixel one logical pixel. In the accented case the "I"
    // is followed by its gap of 1, but the fallback run adds none after itself: 1 + 1 + 6 + 2 =
    // 10.
    LetteredMeasure measure(letters, fallback);
    struct Case {
        const char* text;
        bool bold;
        float width;  // at size 3: one letter pixel is one logical pixel
    } cases[] = {
        {"", false, 0},
        {"I", false, 1},
        {"Io", false, 1 + 1 + 2},  // a gap between letters, none after the last
        {"Io", true, 2 + 1 + 3},   // bold adds a column to each
        {"o o", false, 2 + 1 + 1 + 1 + 2},
        {"o o", true, 3 + 1 + 1 + 1 + 3},  // a blank is no wider in bold
        {"I\xc3\xa9o", false, 1 + 1 + 6 + 2},  // the two bytes of an e with its accent go to the fallback
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(measure.width(c.text, 3, c.bold), c.width) << c.text;
    EXPECT_FLOAT_EQ(measure.lineHeight(3), 4);
    EXPECT_EQ(measure.lettered(), &measure);

    // Without letters the fallback alone gives 2 x 3 = 6, and lettered() returns null, so a caller
    // can tell the two apart.
    LetteredMeasure without(nullptr, fallback);
    EXPECT_FLOAT_EQ(without.width("Io", 3, false), 6) << "no letters: the fallback measures alone";
    EXPECT_EQ(without.lettered(), nullptr);
}

TEST(Letters, ALabelIsDrawnAsItsLettersWithTheFallbackBetween)
{
    auto letters = std::make_shared<const Letters>(parseLetters(kSmall, "<l>"));
    UnitMeasure fallback;
    LetteredMeasure measure(letters, fallback);
    TextFitCache texts(measure);
    Node root("Root");
    Node* label = root.addChild(std::make_unique<Node>("Label"));
    label->addText().text = "o\xc3\xa9o";
    label->text()->fontSize = 30;
    const auto items = buildDrawList(root, texts);
    // The whole line comes first, then its three parts in reading order: letter, fallback run,
    // letter.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].kind, DrawItem::Kind::TextLine);
    EXPECT_TRUE(items[0].lettered) << "the line itself is for reading, not for drawing";
    EXPECT_EQ(items[1].name, kLettersSprite);
    EXPECT_TRUE(items[1].letter);
    EXPECT_EQ(items[2].kind, DrawItem::Kind::TextLine);
    EXPECT_EQ(items[2].name, "\xc3\xa9");
    EXPECT_FALSE(items[2].lettered);
    EXPECT_EQ(items[2].role, DrawItem::Role::Decoration);
    EXPECT_TRUE(items[3].letter);
    // Each letter spans its own columns: 2 of the atlas at 10 logical px a column.
    EXPECT_NEAR(items[1].corners[1].x - items[1].corners[0].x, 20, 0.01);
    // From one "o" to the next: 2 columns of 10 px, a gap of 10 px, and the run's 2 bytes at 30 px
    // each.
    EXPECT_NEAR(items[3].corners[0].x - items[1].corners[0].x, 20 + 10 + 60, 0.01);
}

TEST(Letters, TheShippedLettersCoverEveryPrintableCharacter)
{
    std::ifstream in(std::string(MURKHOLLOW_ASSETS) + "/sprites/UI/Letters.txt");
    std::stringstream text;
    text << in.rdbuf();
    const Letters letters = parseLetters(text.str(), "Letters.txt");
    // 32 to 126 is printable ASCII, from the space to the tilde; 127 is a control character.
    for (unsigned char c = 32; c < 127; ++c) EXPECT_NE(letters.find(c), nullptr) << "'" << c << "'";
}

}  // namespace
}  // namespace mh
