/*
 * Builds draw lists from small node trees and checks the items' corners, picture coordinates,
 * colours and names. The fixture writes tiny sprite files to a temporary folder, hangs nodes under
 * one root and builds a list afresh through draw(), so a test changes a node and draws again to
 * see the effect. Positions grow upward from the bottom left, while picture coordinates grow
 * downward from the top left. The last test uses the shipped assets and whole running games
 * instead, to compare a reused list with a new one.
 */
#include "draw/DrawList.h"
#include "client/FontSet.h"
#include "draw/AssetCaches.h"
#include "draw/Letters.h"
#include "support/HeadlessFixture.h"
#include "scene/Node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace mh {
namespace {

// Makes widths easy to work out by hand: a character is half the font size wide, bold or not, so
// 11 characters at size 20 take 110.
class EvenMeasure final : public TextMeasure {
public:
    float width(std::string_view text, float size, bool) const override
    {
        return static_cast<float>(text.size()) * size * 0.5f;
    }
    float lineHeight(float size) const override { return size; }
};

struct DrawListFixture : ::testing::Test {
    // The process id keeps test processes that run at the same time out of each other's folder,
    // which TearDown deletes.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("mh-sprites-" + std::to_string(::getpid()));
    EvenMeasure measure;
    // Built from measure, so it has to be declared after it.
    TextFitCache texts{measure};
    Node root{"Root"};

    void SetUp() override
    {
        std::filesystem::create_directories(dir);
        // The streams are temporaries and close at the end of their statements, so the files are
        // complete before a test reads them.
        std::ofstream(dir / "Wide.txt") << "palette\nk #000000\npixels\nkkkk\nkkkk\n";  // 2:1
        std::ofstream(dir / "Frame.txt") << "fit stretch\npalette\nk #000000\npixels\nkkkk\nkkkk\n";
        // 4 x 4 pixels with a border of 1 leave a middle of 2 x 2, which gives nine pieces to
        // draw.
        std::ofstream(dir / "Plaque.txt") << "border 1\npalette\nk #000000\npixels\nkkkk\nkkkk\nkkkk\nkkkk\n";
        std::ofstream(dir / "Key.txt") << "fit stretch\npressed KeyDown\ndisabled KeyOff\npalette\nk #000000\npixels\nk\n";
        for (const char* look : {"KeyDown.txt", "KeyOff.txt"})
            std::ofstream(dir / look) << "fit stretch\npalette\nk #000000\npixels\nk\n";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Both anchors sit at the parent's bottom-left corner, so min and max are plain positions from
    // there and the root's size does not matter. The root owns the node; the pointer is for
    // changing it.
    Node* node(const char* name, Vec2 min, Vec2 max)
    {
        Node* n = root.addChild(std::make_unique<Node>(name));
        n->rect.anchorMin = n->rect.anchorMax = {0, 0};
        n->rect.offsetMin = min;
        n->rect.offsetMax = max;
        return n;
    }
    std::vector<DrawItem> draw()
    {
        // A new cache for each call, so a sprite looked up by an earlier draw cannot affect this
        // one.
        AssetCache<SpritePixels> sprites(dir,
                                         [](const std::string& t, const std::string& s) { return parseSprite(t, s); });
        return buildDrawList(root, texts, &sprites);
    }
};

TEST_F(DrawListFixture, PicturesKeepTheirShapeFramesStretchAndFillsCutTheRightEnd)
{
    // uv holds left, top, right and bottom as shares of the picture. Wide is 4 x 2, so in a 200 x
    // 200 rect it is drawn 200 x 100 with 50 left free above and below. A vertical fill of 0.75
    // keeps the lower 150 units and starts the picture at 0.25 from its top.
    struct Case {
        const char* sprite;
        FillMethod fill;
        float amount;
        Vec2 bottomLeft, topRight;
        std::array<float, 4> uv;
    } cases[] = {
        {"Wide", FillMethod::None, 1, {0, 50}, {200, 150}, {0, 0, 1, 1}},  // 2:1 centred in a 200 x 200 rect
        {"Frame", FillMethod::None, 1, {0, 0}, {200, 200}, {0, 0, 1, 1}},
        {"Frame", FillMethod::Horizontal, 0.25f, {0, 0}, {50, 200}, {0, 0, 0.25f, 1}},
        {"Frame", FillMethod::Vertical, 0.75f, {0, 0}, {200, 150}, {0, 0.25f, 1, 1}},  // the bottom of the picture
        {"Frame", FillMethod::Vertical, 0, {}, {}, {}},                                // nothing left to draw
    };
    for (const auto& c : cases) {
        root.addImage().color = Color{0, 0, 0, 0};  // the root draws nothing
        Node* n = node("Picture", {0, 0}, {200, 200});
        Image& img = n->addImage();
        img.sprite = c.sprite;
        img.fillMethod = c.fill;
        img.fillAmount = c.amount;
        auto items = draw();
        if (c.amount == 0) {
            EXPECT_TRUE(items.empty());
        } else {
            ASSERT_EQ(items.size(), 1u) << c.sprite;
            // Corner 0 is the bottom left and corner 2 the top right, which together fix an
            // unturned rectangle.
            EXPECT_NEAR(items[0].corners[0].x, c.bottomLeft.x, 1e-3) << c.sprite;
            EXPECT_NEAR(items[0].corners[0].y, c.bottomLeft.y, 1e-3) << c.sprite;
            EXPECT_NEAR(items[0].corners[2].x, c.topRight.x, 1e-3) << c.sprite;
            EXPECT_NEAR(items[0].corners[2].y, c.topRight.y, 1e-3) << c.sprite;
            for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(items[0].uv[i], c.uv[i]) << c.sprite << " uv " << i;
        }
        // Takes the picture off the root, or the next case would draw two.
        n->detach();
    }
}

TEST_F(DrawListFixture, AFramedSpriteKeepsItsBorderAtOneSizeOnAnyRect)
{
    root.addImage().color = Color{0, 0, 0, 0};
    // One wide and one tall rect: a border scaled along with the rect would come out a different
    // size in each.
    for (Vec2 size : {Vec2{200, 100}, Vec2{60, 300}}) {
        Node* n = node("Plaque", {0, 0}, size);
        n->addImage().sprite = "Plaque";
        auto items = draw();
        // The pieces run left to right in rows from the bottom up: 0 is the bottom-left corner, 4
        // the middle and 8 the top-right corner.
        ASSERT_EQ(items.size(), 9u);
        // The bottom-left corner: one sprite pixel drawn kFramePixel wide and high, its texel exact.
        EXPECT_FLOAT_EQ(items[0].corners[2].x, kFramePixel);
        EXPECT_FLOAT_EQ(items[0].corners[2].y, kFramePixel);
        EXPECT_FLOAT_EQ(items[0].uv[0], 0);
        // One pixel of four is 0.25 of the picture, so the bottom row spans 0.75 to 1.
        EXPECT_FLOAT_EQ(items[0].uv[1], 0.75f);
        EXPECT_FLOAT_EQ(items[0].uv[3], 1);
        // The middle stretches over whatever is left.
        EXPECT_FLOAT_EQ(items[4].corners[2].x - items[4].corners[0].x, size.x - 2 * kFramePixel);
        // Only the two borders are taken off: a height of 100 leaves 100 - 2 * kFramePixel for the
        // middle.
        EXPECT_FLOAT_EQ(items[4].corners[2].y - items[4].corners[0].y, size.y - 2 * kFramePixel);
        // The top-right corner reaches the rect's own corner.
        EXPECT_FLOAT_EQ(items[8].corners[2].x, size.x);
        EXPECT_FLOAT_EQ(items[8].corners[2].y, size.y);
        n->detach();
    }
}

TEST_F(DrawListFixture, ColoursClampAndButtonsTintTheirImage)
{
    Node* card = node("Card", {0, 0}, {100, 100});
    card->addImage().color = Color{2, 0.5f, -1, 1};
    Button& button = card->addButton();
    button.colors.pressed = Color{0.5f, 0.5f, 0.5f, 1};
    button.state = PressState::Pressed;
    auto items = draw();
    ASSERT_EQ(items.size(), 1u);
    // The tint multiplies before the clamp: 2 * 0.5 gives 1, 0.5 * 0.5 gives 0.25, and -1 * 0.5 is
    // raised to 0. Clamping first would leave red at 0.5.
    EXPECT_EQ(items[0].color, (Color{1, 0.25f, 0, 1}));

    // A fade scales the clamped alpha: half way through a fade from 1 to 0, an alpha of 3 shows at 0.5.
    Node* notice = node("Notice", {0, 0}, {100, 100});
    Image& box = notice->addImage();
    box.color = Color{1, 1, 1, 3};
    box.fade.fadeTo(0, {.now = -1.0, .seconds = 2.0});  // outside a tree the time is 0: one second into the fade
    items = draw();
    ASSERT_EQ(items.size(), 2u);
    // Here the clamp comes before the fade: 3 is held to 1 and then halved. Fading first would
    // give 1.5, which would still show as fully opaque. Item 0 is the card, which was added
    // earlier.
    EXPECT_FLOAT_EQ(items[1].color.a, 0.5f);
}

TEST_F(DrawListFixture, AKitButtonShowsItsPressedAndDisabledLooks)
{
    // The sprite file itself names the other looks, KeyDown and KeyOff, so the node only asks for
    // "Key". It names none for hovering, which therefore shows the resting picture.
    Node* key = node("Key", {0, 0}, {100, 100});
    key->addImage().sprite = "Key";
    Button& button = key->addButton();
    struct Case {
        const char* what;
        PressState state;
        bool interactable;
        const char* sprite;
    } cases[] = {
        {"at rest", PressState::Normal, true, "Key"},
        {"hovered", PressState::Highlighted, true, "Key"},
        {"pressed", PressState::Pressed, true, "KeyDown"},
        {"not to be pressed, even under a finger", PressState::Pressed, false, "KeyOff"},
    };
    for (const Case& c : cases) {
        button.state = c.state;
        button.interactable = c.interactable;
        auto items = draw();
        ASSERT_EQ(items.size(), 1u) << c.what;
        EXPECT_EQ(items[0].name, c.sprite) << c.what;
    }
}

// A button larger than what it shows names a child as its face: that child takes the looks and the
// tint; a sibling it does not name stays as it is.
TEST_F(DrawListFixture, AButtonsFaceShowsItsLooksAndNothingElseOfItDoes)
{
    // The area has no image of its own, so the two items expected below are its children, in the
    // order they were added.
    Node* area = node("Area", {0, 0}, {100, 100});
    Button& button = area->addButton();
    button.face = "Face";
    button.colors.pressed = Color{0.5f, 0.5f, 0.5f, 1};
    for (const char* name : {"Face", "Beside"}) {
        auto child = std::make_unique<Node>(name);
        child->rect.setAnchors({0, 0}, {1, 1});
        child->addImage().sprite = "Key";
        area->addChild(std::move(child));
    }
    button.state = PressState::Pressed;
    auto items = draw();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].name, "KeyDown");
    EXPECT_EQ(items[0].color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(items[1].name, "Key") << "only the child named as the face";
    EXPECT_EQ(items[1].color, (Color{1, 1, 1, 1}));
    button.state = PressState::Normal;
    // Drawing again after the release shows that the pressed look was only worked out for the list
    // and not written into the child's image.
    items = draw();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].name, "Key");
    EXPECT_EQ(items[0].color, (Color{1, 1, 1, 1}));
}

TEST_F(DrawListFixture, TextLinesSitInsideTheirTurnedRectInOrder)
{
    // The rect is 120 x 80 around (360, 640). Turned by 90 degrees it covers 80 x 120 around the
    // same point, x from 320 to 400 and y from 580 to 700, which are the bounds checked at the
    // end.
    Node* label = node("Label", {300, 600}, {420, 680});
    label->rect.setRotationZ(90);
    Text& text = label->addText();
    text.text = "Slash deals damage";
    text.fontSize = 20;
    auto items = draw();
    ASSERT_EQ(items.size(), 2u);  // "Slash deals" is 110 wide at 20; the rest goes below
    EXPECT_EQ(items[0].name, "Slash deals");
    EXPECT_EQ(items[1].name, "damage");
    // Turned a quarter anticlockwise: the second line lies to the right of the first, each line
    // reads upward, and the tops of the letters face left.
    EXPECT_GT(items[1].corners[0].x, items[0].corners[0].x);
    // Corners are named as before the turn: 0 to 1 runs along the line from its start, and 0 to 3
    // goes from the foot of the letters to their top.
    EXPECT_GT(items[0].corners[1].y, items[0].corners[0].y);
    EXPECT_LT(items[0].corners[3].x, items[0].corners[0].x);
    for (const auto& item : items) {
        for (const Vec2& p : item.corners) {
            // The small slack allows for rounding in the rotation.
            EXPECT_GE(p.x, 360 - 40 - 1e-3);
            EXPECT_LE(p.x, 360 + 40 + 1e-3);
            EXPECT_GE(p.y, 640 - 60 - 1e-3);
            EXPECT_LE(p.y, 640 + 60 + 1e-3);
        }
    }
}

// The window builds each frame's list into the last one's items; whatever screen was there
// before, the list must come out as a fresh build gives it (letters, frames, switches, fades).
TEST(DrawListReuse, ABuildIntoTheLastFramesItemsGivesWhatAFreshBuildGives)
{
    const auto spritesFolder = std::filesystem::path(MURKHOLLOW_ASSETS) / "sprites";
    SpriteCache sprites = makeSpriteCache(spritesFolder);
    FontSet fonts;
    const LetteredMeasure measure(loadLetters(spritesFolder), fonts);
    TextFitCache texts(measure);
    // Settings is a fight like the second one with the settings opened on top, so the screens
    // differ both in what they show and in how much.
    test::Headless title, fight, settings;
    title.start("Title");
    title.frames(30);
    fight.start("Game");
    fight.frames(150);
    settings.start("Game");
    settings.frames(150);
    settings.tap("Player/OpenSettings");
    settings.frames(60);
    const struct {
        const char* name;
        test::Headless* game;
    } screens[] = {{"title", &title}, {"fight", &fight}, {"settings", &settings}};
    // Takes all nine pairs, a screen after itself included. An earlier list that is longer shows
    // whether surplus items are dropped, and one of another kind shows whether a field the new
    // item does not use keeps its old value.
    for (const auto& before : screens) {
        for (const auto& now : screens) {
            std::vector<DrawItem> items = buildDrawList(*before.game->root(), texts, &sprites);
            // Writes over the items of the screen before; the comparison then covers whole items,
            // not just names and corners.
            buildDrawList(*now.game->root(), texts, &sprites, items);
            EXPECT_EQ(items, buildDrawList(*now.game->root(), texts, &sprites)) << now.name << " after " << before.name;
        }
    }
}

}  // namespace
}  // namespace mh
