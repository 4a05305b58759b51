#include "draw/LayoutCheck.h"
#include "scene/Node.h"
#include "scene/RectMath.h"

#include <gtest/gtest.h>

#include <functional>

namespace mh {
namespace {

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

    Node* add(const char* name, Vec2 min, Vec2 max, Node* parent = nullptr)
    {
        Node* n = (parent ? parent : &root)->addChild(std::make_unique<Node>(name));
        n->rect.anchorMin = n->rect.anchorMax = {0, 0};
        n->rect.offsetMin = min;
        n->rect.offsetMax = max;
        return n;
    }
    Node* label(const char* name, const char* text, Vec2 min, Vec2 max, float size = 30, Node* parent = nullptr)
    {
        Node* n = add(name, min, max, parent);
        n->addText().text = text;
        n->text()->fontSize = size;
        return n;
    }
    Node* panel(const char* name, Vec2 min, Vec2 max, Node* parent = nullptr)
    {
        Node* n = add(name, min, max, parent);
        n->addImage();
        return n;
    }
    Node* button(const char* name, Vec2 min, Vec2 max)
    {
        Node* n = panel(name, min, max);
        n->addButton();
        return n;
    }
};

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
             s.label("First", "Slash hits", {100, 600}, {500, 640});
             s.label("Second", "Slime died", {100, 605}, {500, 645});
         },
         {"texts overlap: 'Slash hits' (First) and 'Slime died' (Second)"}},
        {"a card drawn between two texts hides the first",
         [](Screen& s) {
             s.label("Under", "Deals damage", {100, 600}, {500, 640});
             s.panel("Card", {80, 580}, {520, 660});
             s.label("Over", "Heals you", {100, 600}, {500, 640});
         },
         {"text wholly covered: 'Deals damage' (Under) under Card"}},
        {"a text too long for its rect",
         [](Screen& s) {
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
             s.label("Flourish", "~", {100, 600}, {400, 640}, 12)->text()->decoration = true;
         },
         {"text size off the type scale: 12 px '~' (Flourish)"}},
        {"a text past the screen's right edge",
         [](Screen& s) {
             s.label("Saying", "Too bad", {600, 600}, {900, 640});
         },
         {"text runs off the screen: 'Too bad' (Saying)"}},
        {"a card hidden by both neighbours",
         [](Screen& s) {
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
             Node* card = s.button("Card", {200, 100}, {300, 300});
             s.panel("Picture", {200, 100}, {300, 300}, card);
         },
         {}},
        {"a number under a picture of its own button",
         [](Screen& s) {
             Node* bow = s.button("Crossbow", {200, 100}, {400, 200});
             s.label("Ammo", "10/20 Bolts", {210, 110}, {390, 190}, 22, bow);
             s.panel("Bow", {200, 100}, {400, 200}, bow);
         },
         {"text wholly covered: '10/20 Bolts' (Crossbow/Ammo) under Crossbow/Bow"}},
        {"a panel folded to nothing hides nothing",
         [](Screen& s) {
             s.label("Cost", "2 Will", {100, 600}, {400, 640});
             s.panel("Folded", {0, 0}, {720, 1280})->rect.scale = {0, 0, 1};
         },
         {}},
        {"what an open panel covers is not on show",
         [](Screen& s) {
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
             s.label("Locked", "Strong", {800, 600}, {1000, 640}, 12);
         },
         {}},
        {"a button past the bottom edge",
         [](Screen& s) {
             s.button("Will", {500, -40}, {700, 100});
         },
         {"control reaches past the screen: Will"}},
        {"two siblings of one name are told apart",
         [](Screen& s) {
             s.label("Slash", "Slash", {100, 600}, {400, 640});
             s.label("Slash", "Slash", {120, 600}, {420, 640});
         },
         {"texts overlap: 'Slash' (#0) and 'Slash' (#1)"}},
    };
    EvenMeasure measure;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen screen;
        c.build(screen);
        TextFitCache texts(measure);
        auto faults = checkLayout(buildDrawList(screen.root, texts), {kScreenWidth, kScreenHeight});
        ASSERT_EQ(faults.size(), c.faults.size()) << (faults.empty() ? "no fault" : faults.back());
        for (std::size_t i = 0; i < faults.size(); ++i)
            EXPECT_NE(faults[i].find(c.faults[i]), std::string::npos) << faults[i];
    }
}

}  // namespace
}  // namespace mh
