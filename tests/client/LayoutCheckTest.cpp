/*
 * Checks the faults that the layout checker reports for small screens built in code. Most cases
 * build a node tree, turn it into a draw list with a made-up text measure and compare the fault
 * lines with the expected ones, so sizes and positions can be worked out by hand. The contrast
 * cases skip the tree: they hand the checker a draw list written by hand and two small pictures,
 * one with the text and one without. Faults are matched by a part of their text, but their number
 * must be exact.
 */
#include "draw/LayoutCheck.h"
#include "draw/Palette.h"
#include "scene/Node.h"
#include "scene/RectMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

namespace mh {
namespace {

// Makes a character half the font size wide, bold or not, so that widths need no font: "Slime" at
// 30 px is 5 x 15 = 75 px.
class EvenMeasure final : public TextMeasure {
public:
    float width(std::string_view text, float size, bool) const override
    {
        return static_cast<float>(text.size()) * size * 0.5f;
    }
    float lineHeight(float size) const override { return size; }
};

// A small screen built in code: labels, buttons and opaque panels at pixel rects.
struct Screen {
    Node root{"Root"};

    // Both anchors sit at the parent's (0, 0) corner, so the offsets are the rect itself: {100,
    // 600} to {400, 640} is 300 x 40 px. Without a parent the node goes under the root. Nodes
    // added later are drawn later, which the cases about covering rely on.
    Node* add(const char* name, Vec2 min, Vec2 max, Node* parent = nullptr)
    {
        Node* n = (parent ? parent : &root)->addChild(std::make_unique<Node>(name));
        n->rect.anchorMin = n->rect.anchorMax = {0, 0};
        n->rect.offsetMin = min;
        n->rect.offsetMax = max;
        return n;
    }
    // A size of 0 leaves the font size to be fitted to the rect. The colour is one of the
    // palette's, so a case about something else gets no colour fault.
    Node* label(const char* name, const char* text, Vec2 min, Vec2 max, float size = 30, Node* parent = nullptr)
    {
        Node* n = add(name, min, max, parent);
        n->addText().text = text;
        n->text()->fontSize = size;
        n->text()->color = palette::Bone;
        return n;
    }
    Node* panel(const char* name, Vec2 min, Vec2 max, Node* parent = nullptr)
    {
        Node* n = add(name, min, max, parent);
        n->addImage().color = palette::Stone;
        return n;
    }
    // A button is a panel too, so it can be covered as a control and can itself cover what was
    // added before it.
    Node* button(const char* name, Vec2 min, Vec2 max)
    {
        Node* n = panel(name, min, max);
        n->addButton();
        return n;
    }
};

// One screen and what the checker must say about it; an empty fault list means the screen must
// pass without a single line.
struct Case {
    const char* what;
    std::function<void(Screen&)> build;
    std::vector<const char*> faults;  // a part of each fault line expected, in order
};

TEST(LayoutCheck, NamesEachFaultAPlayerWouldMeetAndPassesWhatReadsWell)
{
    const Case cases[] = {
        {"two labels apart",
         [](Screen& s) {
             s.label("Top", "Slime", {100, 600}, {400, 640});
             s.label("Bottom", "2/2 HP", {100, 500}, {400, 540});
         },
         {}},
        {"two feed lines at one place",
         [](Screen& s) {
             // The second line starts only 5 px higher than the first, so the two rects share the
             // band from 605 to 640.
             s.label("First", "Slash hits", {100, 600}, {500, 640});
             s.label("Second", "Slime died", {100, 605}, {500, 645});
         },
         {"texts overlap: 'Slash hits' (First) and 'Slime died' (Second)"}},
        {"a card drawn between two texts hides the first",
         [](Screen& s) {
             // "Under" and "Over" have the same rect, yet only the covering is expected: a text
             // hidden by the card between them no longer clashes with the one above.
             s.label("Under", "Deals damage", {100, 600}, {500, 640});
             s.panel("Card", {80, 580}, {520, 660});
             s.label("Over", "Heals you", {100, 600}, {500, 640});
         },
         {"text wholly covered: 'Deals damage' (Under) under Card"}},
        {"two cards that hide a text all but a slit at its middle",
         [](Screen& s) {
             // The panels leave x from 299 to 301 open, 2 px around the label's middle at 300.
             // Such a slit does not save the text, and the fault names the first of the covers.
             s.label("Under", "Deals damage", {100, 600}, {500, 640});
             s.panel("Left", {80, 580}, {299, 660});
             s.panel("Right", {301, 580}, {520, 660});
         },
         {"text wholly covered: 'Deals damage' (Under) under Left"}},
        {"a text too long for its rect",
         [](Screen& s) {
             // The size is fitted here and comes down to 10 px, 5 px a character. "Please buy" is
             // then 50 px wide and goes into the 60 px rect, while "Please buy my" would need 65.
             // The faults therefore quote the first line only, and the small size breaks two more
             // rules.
             s.label("Saying", "Please buy my wares I'm poor and hungry", {100, 600}, {160, 620}, 0);
         },
         {"text overflows its rect: 'Please buy' (Saying)", "text below 22 px: 10 px 'Please buy' (Saying)",
          "text size off the type scale: 10 px 'Please buy' (Saying)"}},
        {"a label below the readable size",
         [](Screen& s) {
             s.label("Effect", "1-3 damage", {100, 600}, {400, 640}, 16);
         },
         {"text below 22 px: 16 px '1-3 damage' (Effect)",
          "text size off the type scale: 16 px '1-3 damage' (Effect)"}},
        {"a size between two steps of the scale",
         [](Screen& s) {
             // 26 px is above the 22 px floor, so only the scale is broken; the 16 px label before
             // it breaks both rules.
             s.label("Cost", "2 Will", {100, 600}, {400, 640}, 26);
         },
         {"text size off the type scale: 26 px '2 Will' (Cost)"}},
        {"a label with no size takes the largest step its box holds",
         [](Screen& s) {
             s.label("Title", "Murkhollow", {60, 600}, {660, 650}, 0);
         },
         {}},
        {"a small decoration is not read, but keeps to the scale",
         [](Screen& s) {
             // A decoration is let off the 22 px floor, which leaves one fault where a plain label
             // of 12 px would get two.
             s.label("Flourish", "~", {100, 600}, {400, 640}, 12)->text()->decoration = true;
         },
         {"text size off the type scale: 12 px '~' (Flourish)"}},
        {"a text past the screen's right edge",
         [](Screen& s) {
             // The rect starts on the screen and ends at 900, past the 720 px edge. A label that
             // starts beyond the edge, as in a later case, is not reported.
             s.label("Saying", "Too bad", {600, 600}, {900, 640});
         },
         {"text runs off the screen: 'Too bad' (Saying)"}},
        {"a card hidden by both neighbours",
         [](Screen& s) {
             // Neither neighbour covers the button alone: Left hides x from 200 to 250 and Right
             // from 250 to 300. Covers are taken together, and the first one is named.
             s.button("Middle", {200, 100}, {300, 300});
             s.panel("Left", {150, 100}, {250, 300});
             s.panel("Right", {250, 100}, {350, 300});
         },
         {"control wholly covered: Middle under Left"}},
        {"a card half covered keeps its place",
         [](Screen& s) {
             s.button("Middle", {200, 100}, {300, 300});
             s.panel("Right", {250, 100}, {350, 300});
         },
         {}},
        {"a card's own picture is no cover",
         [](Screen& s) {
             // The picture is a child of the button it hides, so it counts as part of the control
             // and not as a cover.
             Node* card = s.button("Card", {200, 100}, {300, 300});
             s.panel("Picture", {200, 100}, {300, 300}, card);
         },
         {}},
        {"a number under a picture of its own button",
         [](Screen& s) {
             // Being in the same button excuses no text: the picture is added after the label and
             // so is drawn over it. The fault gives the path from the button down, for both nodes.
             Node* bow = s.button("Crossbow", {200, 100}, {400, 200});
             s.label("Ammo", "10/20 Bolts", {210, 110}, {390, 190}, 22, bow);
             s.panel("Bow", {200, 100}, {400, 200}, bow);
         },
         {"text wholly covered: '10/20 Bolts' (Crossbow/Ammo) under Crossbow/Bow"}},
        {"a panel folded to nothing hides nothing",
         [](Screen& s) {
             // The rect spans the whole screen, but a scale of 0 in x and y leaves no area to hide
             // anything.
             s.label("Cost", "2 Will", {100, 600}, {400, 640});
             s.panel("Folded", {0, 0}, {720, 1280})->rect.scale = {0, 0, 1};
         },
         {}},
        {"what an open panel covers is not on show",
         [](Screen& s) {
             // Without the panel these labels would overlap, and the 12 px one would break both
             // size rules. A panel over the whole screen silences all that, and unlike the small
             // card earlier it does not raise a covering fault either.
             s.label("Effect", "1-3 damage", {100, 600}, {400, 640}, 12);
             s.label("Clash", "Slime", {100, 600}, {400, 640});
             s.panel("Inventory", {0, 0}, {720, 1280});
         },
         {}},
        {"a faint panel is no cover",
         [](Screen& s) {
             s.label("Health", "10/10 HP", {100, 600}, {400, 640});
             s.panel("Dim", {0, 0}, {720, 1280})->image()->color.a = 0.5f;
         },
         {}},
        {"a label laid out wholly past the right edge is not on show",
         [](Screen& s) {
             // The rect starts at 800 on a 720 px wide screen, so the 12 px size, which would
             // otherwise break two rules, goes unreported.
             s.label("Locked", "Strong", {800, 600}, {1000, 640}, 12);
         },
         {}},
        {"a button past the bottom edge",
         [](Screen& s) {
             s.button("Will", {500, -40}, {700, 100});
         },
         {"control reaches past the screen: Will"}},
        {"a gear a fingertip only half covers",
         [](Screen& s) {
             // The width of 100 px is enough; the height, 1252 - 1200 = 52 px, is what falls short
             // of 88.
             s.button("Gear", {600, 1200}, {700, 1252});
         },
         {"control below 88 px: 100 x 52 px Gear"}},
        {"a bar that answers through its picture and label",
         [](Screen& s) {
             // The bar has no picture of its own, only children that fill it, and is still
             // measured as a control: 300 px wide but 50 px high.
             Node* bar = s.add("Bar", {300, 500}, {600, 550});
             bar->addButton();
             s.panel("Backing", {0, 0}, {300, 50}, bar);
             s.label("Will", "20/50 Will", {10, 5}, {290, 45}, 30, bar);
         },
         {"control below 88 px: 300 x 50 px Bar"}},
        {"a small picture in a button a fingertip fills",
         [](Screen& s) {
             // The picture is only 52 x 52 px, but the button's own rect is 100 x 90 px and clears
             // the 88 px limit. It is the rect that counts here, not what is drawn in it.
             Node* gear = s.add("Gear", {600, 1180}, {700, 1270});
             gear->addButton();
             s.panel("Picture", {24, 19}, {76, 71}, gear);
         },
         {}},
        {"two siblings of one name are told apart",
         [](Screen& s) {
             // The names are equal, so the fault falls back on each label's place among its
             // siblings, counted from 0.
             s.label("Slash", "Slash", {100, 600}, {400, 640});
             s.label("Slash", "Slash", {120, 600}, {420, 640});
         },
         {"texts overlap: 'Slash' (#0) and 'Slash' (#1)"}},
        {"a label and a plate in the palette's colours, fading",
         [](Screen& s) {
             // Only the colour is held to the palette: the plate's alpha of 0.5 does not make it a
             // colour of its own.
             s.panel("Plate", {100, 500}, {500, 700})->image()->color = palette::withAlpha(palette::Stone, 0.5f);
             s.label("Name", "Slime", {120, 600}, {480, 640})->text()->color = palette::Bone;
         },
         {}},
        {"a one-off colour on a label and on a plate",
         [](Screen& s) {
             // The fault prints the channels as rounded bytes: 0.3 x 255 = 76.5 gives 4d, 0.22 x
             // 255 = 56.1 gives 38 and 0.15 x 255 = 38.25 gives 26.
             s.panel("Plate", {100, 500}, {500, 700})->image()->color = Color{0.3f, 0.22f, 0.15f, 1};
             s.label("Name", "Slime", {120, 600}, {480, 640})->text()->color = Color{1, 0, 0, 1};
         },
         {"colour off the palette: 'Plate' #4d3826", "colour off the palette: 'Name' #ff0000"}},
        {"letters and a plain plate in a sprite's tint",
         [](Screen& s) {
             // These two colours do belong to the palette, but on letters and on a plate without a
             // sprite they are reported under a rule of their own.
             s.panel("Plate", {100, 500}, {500, 700})->image()->color = palette::Plain;
             s.label("Name", "Slime", {120, 600}, {480, 640})->text()->color = palette::Hover;
         },
         {"a tint on letters or a plate: 'Plate' #ffffff", "a tint on letters or a plate: 'Name' #e6e4f2"}},
    };
    EvenMeasure measure;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen screen;
        c.build(screen);
        TextFitCache texts(measure);
        auto faults = checkLayout(buildDrawList(screen.root, texts), {kScreenWidth, kScreenHeight});
        // This must stop the test on a mismatch, since the loop below uses one index for both
        // lists.
        ASSERT_EQ(faults.size(), c.faults.size()) << (faults.empty() ? "no fault" : faults.back());
        for (std::size_t i = 0; i < faults.size(); ++i)
            EXPECT_NE(faults[i].find(c.faults[i]), std::string::npos) << faults[i];
    }
}

// The list is held to the scale it was fitted in: with large text on, a label drawn at a normal
// step (a list fitted without the setting) is off it, and the large steps pass.
TEST(LayoutCheck, TheTypeScaleRuleFollowsTheScaleInUse)
{
    EvenMeasure measure;
    Screen screen;
    screen.label("Turn", "Your turn", {100, 600}, {600, 700}, 30);
    screen.label("Effect", "1-3 damage", {100, 300}, {600, 400}, 22);
    TextFitCache texts(measure);
    const auto normal = buildDrawList(screen.root, texts);
    EXPECT_TRUE(checkLayout(normal, {kScreenWidth, kScreenHeight}).empty());
    // The list is the same as above; only the scale it is held to differs, so both labels, at 30
    // and 22 px, become faults.
    const auto offLarge = checkLayout(normal, {kScreenWidth, kScreenHeight}, nullptr, nullptr, kLargeTypeScale);
    ASSERT_EQ(offLarge.size(), 2u);
    EXPECT_NE(offLarge[0].find("text size off the type scale: 30 px 'Your turn'"), std::string::npos) << offLarge[0];
    // The sizes are settled when the list is built, so the cache has to change its scale before
    // the next build. The new list passes on the large scale and fails twice on the normal one.
    texts.useScale(kLargeTypeScale);
    const auto large = buildDrawList(screen.root, texts);
    EXPECT_TRUE(checkLayout(large, {kScreenWidth, kScreenHeight}, nullptr, nullptr, kLargeTypeScale).empty());
    EXPECT_EQ(checkLayout(large, {kScreenWidth, kScreenHeight}).size(), 2u);
}


// A word painted as strokes on a plain ground, and the same ground without it: the two pictures the
// contrast rule reads. A tint laid over the whole screen after the text shows in both.
struct Painted {
    static constexpr int kWidth = 120, kHeight = 60;
    Node label{"Label"};
    Node cover{"Cover"};
    DrawnFrames frames;
    std::vector<DrawItem> items;

    // Mixes the tint into each colour channel by alpha and sets the result fully opaque. A channel
    // of 5 under a tint of 0 at 0.45 becomes 5 - 2.25 = 2.75, rounded to 3. An alpha of 0 gives
    // the colour back unchanged.
    static std::uint32_t over(std::uint32_t under, std::uint32_t tint, float alpha)
    {
        std::uint32_t out = 0xFF000000u;
        for (int shift : {16, 8, 0}) {
            const float a = static_cast<float>((under >> shift) & 0xFFu), b = static_cast<float>((tint >> shift) & 0xFFu);
            out |= static_cast<std::uint32_t>(std::lround(a + (b - a) * alpha)) << shift;
        }
        return out;
    }

    // Both pictures start as the same tinted ground and the strokes go into the first alone, so
    // the pixels that differ are the text. The scale is 1 with no bars, which makes a logical
    // pixel a picture pixel.
    Painted(std::uint32_t ink, std::uint32_t ground, float size, std::uint32_t tint = 0, float tintAlpha = 0)
    {
        for (DrawnPicture* p : {&frames.shown, &frames.withoutText}) {
            p->width = kWidth;
            p->height = kHeight;
            p->box = Letterbox{.height = kHeight, .scale = 1, .left = 0, .top = 0};
            p->pixels.assign(kWidth * kHeight, over(ground, tint, tintAlpha));
        }
        // Upright strokes two pixels wide, every fifth column, across the text's middle rows.
        for (int y = 18; y < 42; ++y)
            for (int x = 12; x < 108; ++x)
                if (x % 5 < 2) frames.shown.pixels[static_cast<std::size_t>(y * kWidth + x)] = over(ink, tint, tintAlpha);
        DrawItem text;
        text.kind = DrawItem::Kind::TextLine;
        text.role = DrawItem::Role::Label;
        // The items point at this object's own nodes, so they are good only as long as it lives.
        text.node = &label;
        text.name = "2/2 HP";
        text.size = size;
        // The colour stays white whatever the ink is; the contrast expected in the cases is that
        // of the painted pixels.
        text.color = Color{1, 1, 1, 1};
        text.corners = {Vec2{10, 10}, Vec2{110, 10}, Vec2{110, 50}, Vec2{10, 50}};
        items.push_back(text);
    }

    // A see-through quad over the whole screen, drawn after the text.
    void coverWith(bool takesTaps)
    {
        // Only the draw list gains the quad; the pictures stay as painted. Two covers that differ
        // in taking taps are thus judged on the same pixels.
        Image& veil = cover.addImage();
        veil.color = palette::withAlpha(palette::Shadow, 0.6f);
        veil.raycastTarget = takesTaps;
        DrawItem quad;
        quad.node = &cover;
        quad.color = Color{0, 0, 0, 0.6f};
        quad.corners = {Vec2{0, 0}, Vec2{kWidth, 0}, Vec2{kWidth, kHeight}, Vec2{0, kHeight}};
        items.push_back(quad);
    }

    std::vector<std::string> faults() const { return checkLayout(items, {kWidth, kHeight}, nullptr, &frames); }
};

TEST(LayoutCheck, TextMustStandOutFromWhatIsDrawnBeneathItAsThePictureShowsIt)
{
    // Text of 24 or 26 px is held to 4.5:1 and text of 40 px to 3:1, so the same blue fails as a
    // wait line and passes as a heading. In the flash case the red ink stays as it is while the
    // ground's red rises from 5 to about 118, which brings the two together. Ink equal to the
    // ground leaves two identical pictures and must still be reported, as 1.00:1.
    struct ContrastCase {
        const char* what;
        std::uint32_t ink, ground;
        float size;
        std::uint32_t tint = 0;
        float tintAlpha = 0;
        const char* fault = nullptr;  // part of the one fault expected; none: it reads
    } cases[] = {
        {"white on black", 0xFFFFFFFF, 0xFF000000, 24},
        {"dark red on parchment", 0xFF660505, 0xFFD8C8A8, 24},
        {"a boss's health on magenta", 0xFF8C0D0D, 0xFFD966B8, 24, 0, 0, "contrast below 4.5:1: 3.00:1"},
        {"a blue wait line on the dark band", 0xFF0066FF, 0xFF181A22, 26, 0, 0, "contrast below 4.5:1: 3."},
        {"the same blue at a heading's size", 0xFF0066FF, 0xFF181A22, 40},
        {"a heading too faint even so", 0xFF3A3A3A, 0xFF101010, 40, 0, 0, "contrast below 3:1"},
        {"red feed line under the damage flash", 0xFFFF0000, 0xFF050508, 26, 0xFFFF0000, 0.45f,
         "contrast below 4.5:1: 2."},
        {"letters the ground swallows", 0xFF202020, 0xFF202020, 24, 0, 0, "contrast below 4.5:1: 1.00:1"},
    };
    for (const ContrastCase& c : cases) {
        SCOPED_TRACE(c.what);
        Painted painted(c.ink, c.ground, c.size, c.tint, c.tintAlpha);
        const auto faults = painted.faults();
        if (!c.fault) {
            EXPECT_TRUE(faults.empty()) << faults.front();
        } else {
            ASSERT_EQ(faults.size(), 1u);
            EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
            EXPECT_NE(faults[0].find("'2/2 HP' (Label)"), std::string::npos) << faults[0];
        }
    }
}

// A message waiting to be closed dims the whole scene on purpose; a flash that takes no tap does not
// excuse what it washes out.
TEST(LayoutCheck, OnlyACoverThatTakesEveryTapExcusesTheTextItDims)
{
    // This grey on black gives about 2.6:1, too little for 24 px, so the message passes only
    // because of its cover.
    Painted message(0xFF505050, 0xFF000000, 24);
    message.coverWith(true);
    EXPECT_TRUE(message.faults().empty()) << message.faults().front();

    Painted flash(0xFF505050, 0xFF000000, 24);
    flash.coverWith(false);
    const auto faults = flash.faults();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("contrast below 4.5:1"), std::string::npos) << faults[0];
}

}  // namespace
}  // namespace mh
