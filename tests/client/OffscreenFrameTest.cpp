/*
 * Checks the picture output from both ends: encodePng by taking its bytes apart and inflating them
 * again, and OffscreenFrame by drawing node trees into memory and reading single pixels back. The
 * drawing tests share a fixture whose quad places coloured rects by their centre and whose pixel
 * turns a logical point, y up, into a surface position. Each tree has an opaque black root, so a
 * pixel of 0 means that nothing else was drawn there.
 */
#include "client/PngWriter.h"
#include "client/Snapshot.h"
#include "scene/Node.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>

namespace mh {
namespace {

// Reads four bytes, highest first, so 00 00 00 03 gives 3. The bytes are widened before the shift
// because a byte of 128 or more moved up 24 bits would not fit a signed int. The caller makes sure
// that at + 3 is in range.
std::uint32_t readBE(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

TEST(PngWriter, WritesAHeaderAndRowsThatDecodeBack)
{
    std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 9, 9, 9, 1, 2, 3, 4, 5, 6, 7, 8};
    auto png = encodePng(3, 2, rgba);
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(readBE(png, 16), 3u);
    EXPECT_EQ(readBE(png, 20), 2u);
    // The checksum covers the chunk's type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12, which puts the stored value at 29 and the next chunk at 33.
    EXPECT_EQ(readBE(png, 29), static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17)));

    std::uint32_t idatLength = readBE(png, 33);
    ASSERT_EQ(std::string(png.begin() + 37, png.begin() + 41), "IDAT");
    // Each row is one filter byte and three pixels of four bytes, so two rows make 2 x 13 = 26
    // bytes. The second row's pixels therefore start at 14, not 13.
    std::vector<std::uint8_t> raw(2 * (1 + 3 * 4));
    uLongf rawSize = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &rawSize, png.data() + 41, idatLength), Z_OK);
    ASSERT_EQ(rawSize, raw.size());
    EXPECT_EQ(raw[0], 0);  // no filter
    EXPECT_EQ(std::vector<std::uint8_t>(raw.begin() + 1, raw.begin() + 13),
              std::vector<std::uint8_t>(rgba.begin(), rgba.begin() + 12));
    EXPECT_EQ(std::vector<std::uint8_t>(raw.begin() + 14, raw.end()),
              std::vector<std::uint8_t>(rgba.begin() + 12, rgba.end()));
    // A 4 x 2 picture needs 32 bytes and rgba holds 24, so the size mismatch must throw.
    EXPECT_THROW(encodePng(4, 2, rgba), std::invalid_argument);
}

// Draws a small tree with the real drawing code into memory and reads pixels back.
struct Drawn : ::testing::Test {
    Node root{"Root"};

    Node* quad(Node* parent, const char* name, Vec2 centre, Vec2 size, Color colour)
    {
        Node* n = parent->addChild(std::make_unique<Node>(name));
        n->rect.anchorMin = n->rect.anchorMax = {0, 0};
        n->rect.offsetMin = {centre.x - size.x / 2, centre.y - size.y / 2};
        n->rect.offsetMax = {centre.x + size.x / 2, centre.y + size.y / 2};
        n->addImage().color = colour;
        return n;
    }
    // The colour at a logical point (y up) of a picture `scale` times the logical size.
    static std::uint32_t pixel(const OffscreenFrame& frame, Vec2 p, float scale = 1)
    {
        SDL_Surface* s = frame.surface();
        // Surface rows run downwards, so y is flipped before scaling: {100, 1200} at scale 0.5
        // reads column 50, row 40. A point at y = 0 would fall one row past the end.
        int x = static_cast<int>(p.x * scale), y = static_cast<int>((1280 - p.y) * scale);
        Uint32 value =
            *reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(value, s->format, &r, &g, &b);
        // Packs the colour as 0xRRGGBB and leaves alpha out, whatever channel order the surface
        // has.
        return std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
    }
};

TEST_F(Drawn, ATurnedScaledHalfFilledTreeLandsWhereTheLayoutSays)
{
    root.addImage().color = Color{0, 0, 0, 1};
    Node* card = quad(&root, "Card", {360, 640}, {200, 200}, Color{1, 0, 0, 1});
    card->rect.setRotationZ(45);
    Node* bar = quad(&root, "Bar", {360, 100}, {400, 40}, Color{0, 0, 1, 1});
    bar->image()->fillMethod = FillMethod::Horizontal;
    bar->image()->fillAmount = 0.5f;
    quad(&root, "Over", {360, 1000}, {100, 100}, Color{0, 1, 0, 1});
    // Added after Over but moved to index 2, behind Card and Bar, which pushes Over to 3. Both
    // rects contain {400, 1000}, so green there shows that drawing follows the sibling order and
    // not the order of creation.
    quad(&root, "Under", {380, 1000}, {100, 100}, Color{1, 1, 1, 1})->setSiblingIndex(2);
    quad(&root, "Ghost", {100, 1200}, {50, 50}, Color{1, 1, 1, 7});
    // Straight after an opaque rect, so a blend mode left over from it would show.
    quad(&root, "TurnedVeil", {400, 1200}, {50, 50}, Color{1, 1, 1, 0.5f})->rect.setRotationZ(30);
    quad(&root, "Gone", {200, 1200}, {50, 50}, Color{1, 1, 1, -3});
    quad(&root, "Veil", {300, 1200}, {50, 50}, Color{1, 1, 1, 0.5f});

    for (float scale : {1.0f, 0.5f}) {
        OffscreenFrame frame(std::filesystem::path(MURKHOLLOW_ASSETS) / "sprites", static_cast<int>(720 * scale),
                             static_cast<int>(1280 * scale));
        frame.draw(root);
        EXPECT_EQ(pixel(frame, {360, 640}, scale), 0xff0000u) << "card centre";
        // Turned by 45 degrees, the 200-wide square reaches 100 x 1.414, about 141, above its
        // centre, so 130 is inside. The corner point 90 across and 90 up was inside the upright
        // square but is outside the turned one, as 90 + 90 exceeds 141.
        EXPECT_EQ(pixel(frame, {360, 640 + 130}, scale), 0xff0000u) << "the turned card's top point";
        EXPECT_EQ(pixel(frame, {360 + 90, 640 + 90}, scale), 0x000000u) << "an unturned corner, now empty";
        // The bar runs from x 160 to 560, and a fill of 0.5 ends it at 360, between the two points
        // read.
        EXPECT_EQ(pixel(frame, {200, 100}, scale), 0x0000ffu) << "the filled half of the bar";
        EXPECT_EQ(pixel(frame, {500, 100}, scale), 0x000000u) << "the empty half";
        EXPECT_EQ(pixel(frame, {400, 1000}, scale), 0x00ff00u) << "the later sibling on top";
        EXPECT_EQ(pixel(frame, {100, 1200}, scale), 0xffffffu) << "alpha above 1 is opaque";
        EXPECT_EQ(pixel(frame, {200, 1200}, scale), 0x000000u) << "alpha below 0 is not drawn";
        for (float x : {300.0f, 400.0f}) {
            std::uint32_t half = pixel(frame, {x, 1200}, scale);
            EXPECT_NEAR(static_cast<int>(half & 0xff), 128, 2) << "half alpha over black, upright and turned, at " << x;
        }
    }
}

TEST_F(Drawn, TurnedTextIsDrawnInsideItsTurnedRectOnly)
{
    root.addImage().color = Color{0, 0, 0, 1};
    Node* label = root.addChild(std::make_unique<Node>("Label"));
    label->rect.anchorMin = label->rect.anchorMax = {0.5f, 0.5f};
    label->rect.offsetMin = {-150, -30};
    label->rect.offsetMax = {150, 30};
    label->rect.setRotationZ(90);  // now 60 wide and 300 high about the centre of the screen
    Text& text = label->addText();
    text.text = "MMMM MMMM";
    text.bold = true;

    OffscreenFrame frame(std::filesystem::path(MURKHOLLOW_ASSETS) / "sprites", 720, 1280);
    frame.draw(root);
    int inside = 0, outside = 0;
    // The scan reaches at least 80 beyond the turned rect on each side. Text left unturned would
    // lie along a rect from x 210 to 510 and so would be counted as outside.
    for (int y = 400; y < 880; y += 2) {
        for (int x = 250; x < 470; x += 2) {
            if (pixel(frame, {static_cast<float>(x), static_cast<float>(y)}) == 0) continue;
            bool within = x >= 330 && x <= 390 && y >= 490 && y <= 790;
            ++(within ? inside : outside);
        }
    }
    // Without this count a frame with no text at all would pass the check below.
    EXPECT_GT(inside, 100) << "the letters are drawn";
    EXPECT_EQ(outside, 0) << "and nothing of them outside the turned rect";
}

}  // namespace
}  // namespace mh
