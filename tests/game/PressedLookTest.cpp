#include "app/PointerInput.h"
#include "draw/AssetCaches.h"
#include "draw/DrawList.h"
#include "game/FightFixture.h"
#include "scene/RectMath.h"

#include <gtest/gtest.h>

#include <string>

namespace mh::test {
namespace {

class EvenMeasure final : public TextMeasure {
public:
    float width(std::string_view text, float size, bool) const override
    {
        return static_cast<float>(text.size()) * size * 0.55f;
    }
    float lineHeight(float size) const override { return size * 1.2f; }
};

// How one node is drawn: its sprite and its colour.
struct Look {
    std::string sprite;
    Color colour;
    bool operator==(const Look&) const = default;
};

// The HUD's gear and will bar are pressed through a tap area larger than what they show: a finger
// held on each changes what is drawn, and lifting it away brings back the look at rest.
TEST(PressedLook, TheGearAndTheWillBarShowAPressWhileAFingerHoldsThem)
{
    struct Case {
        const char* button;
        const char* face;
    } cases[] = {
        {"Player/OpenSettings", "Player/OpenSettings/Gear"},
        {"Player/HUD/Willpower/Card", "Player/HUD/Willpower/Card/Frame"},
    };
    EvenMeasure measure;
    TextFitCache texts(measure);
    SpriteCache sprites = makeSpriteCache(std::string(MURKHOLLOW_ASSETS) + "/sprites");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Fight game;
        game.begin({"Slime"});
        const Node* face = game.node(c.face);
        auto lookOf = [&] {
            Look look;
            for (const DrawItem& item : buildDrawList(*game.root(), texts, &sprites))
                if (item.node == face) look = {item.name, item.color};
            return look;
        };
        const Look atRest = lookOf();
        ASSERT_FALSE(atRest.sprite.empty()) << "the face is drawn";

        PointerInput pointer(game.tree());
        const Vec2 on = boxOf(*game.node(c.button)).centre();
        pointer.move(on);
        pointer.press(on);
        const Look pressed = lookOf();
        EXPECT_NE(pressed.sprite, atRest.sprite) << "the kit's pressed look";
        EXPECT_LT(pressed.colour.r, atRest.colour.r) << "the pressed tint";

        const Vec2 away{kScreenWidth / 2, kScreenHeight / 2};
        pointer.move(away);
        pointer.release(away);
        pointer.leave();
        EXPECT_EQ(lookOf(), atRest);
    }
}

}  // namespace
}  // namespace mh::test
