/*
 * Fights run without a window here, and each frame is turned into a list of draw items that the
 * motion then alters, so the tests can measure shakes, floating figures, travelling cards and
 * fades as plain numbers. DrawnFight ties this together: it hooks the fight's frame callback, so
 * stepping the game with frames() or seconds() also redraws, and the items always show the last
 * frame stepped. The tests change game state, step a little to catch the movement half way, then
 * step on to see it end. Full, reduced and off are compared throughout, and a seeded run checks
 * that the level changes the picture and not the play.
 */
#include "app/Motion.h"
#include "draw/AssetCaches.h"
#include "game/FightFixture.h"
#include "game/RunBot.h"
#include "run/RunJournal.h"
#include "run/SeedCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace mh::test {
namespace {

// Gives each character the same width, so text sizes don't depend on a font: five characters at
// size 20 measure 5 * 20 * 0.55 = 55.
class EvenMeasure final : public TextMeasure {
public:
    float width(std::string_view text, float size, bool) const override
    {
        return static_cast<float>(text.size()) * size * 0.55f;
    }
    float lineHeight(float size) const override { return size * 1.2f; }
};

// A game drawn every frame, as the window draws it, with the motion over each frame.
struct DrawnFight {
    Fight game;
    EvenMeasure measure;
    // Built from measure, so it has to stay declared after it: members are initialised in the
    // order they are declared.
    TextFitCache texts{measure};
    SpriteCache sprites = makeSpriteCache(std::string(MURKHOLLOW_ASSETS) + "/sprites");
    // Kept for the whole fight, because movement is worked out across frames and a new one each
    // frame would have nothing to compare with.
    Motion motion;
    std::vector<DrawItem> items;

    // The level goes into the preferences before any frame is drawn. The callback holds this
    // object's address, so a DrawnFight must not be copied or moved.
    explicit DrawnFight(MotionLevel level)
    {
        game.prefs().setInt(kMotionLevelKey, static_cast<int>(level));
        game.eachFrame = [this] { draw(); };
    }
    // The order matters: the list is first built from the tree as it stands, then the motion edits
    // that same list in place.
    void draw()
    {
        buildDrawList(*game.root(), texts, &sprites, items);
        motion.apply(game.tree(), texts, &sprites, items);
    }
    // The pointers lead into items, so use them before the next frame is stepped, which rebuilds
    // the list.
    std::vector<const DrawItem*> passing() const
    {
        std::vector<const DrawItem*> out;
        for (const DrawItem& item : items)
            if (item.passing) out.push_back(&item);
        return out;
    }
    // The whole text must match, so asking for "-3" is not satisfied by "-30".
    bool shows(const std::string& text) const
    {
        return std::any_of(items.begin(), items.end(), [&](const DrawItem& i) {
            return i.passing && i.kind == DrawItem::Kind::TextLine && i.name == text;
        });
    }
    // Where the card's own face is drawn this frame.
    Vec2 faceOf(const Node* card) const
    {
        // Only a sprite belonging to the card node itself counts, not one of its children. A card
        // that isn't drawn gives (-1, -1).
        for (const DrawItem& item : items)
            if (item.node == card && item.kind == DrawItem::Kind::Sprite) return item.corners[0];
        return {-1, -1};
    }
    // The first picture drawn for the card or its parts this frame.
    const DrawItem* pictureOf(const Node* card) const
    {
        // Climbs from each sprite's node to the root, so a picture on a child of the card counts
        // too. Items without a node never match. The result is null when nothing is drawn and is
        // good only until the next frame.
        for (const DrawItem& item : items)
            for (const Node* n = item.node; n && item.kind == DrawItem::Kind::Sprite; n = n->parent())
                if (n == card) return &item;
        return nullptr;
    }
};

// Corners 0 and 2 are opposite each other, so their midpoint is the centre even when the picture
// is tilted.
Vec2 centreOf(const DrawItem& item)
{
    return {(item.corners[0].x + item.corners[2].x) / 2, (item.corners[0].y + item.corners[2].y) / 2};
}

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(Motion, TheSameSeededPlayGivesTheSameFeedAndStoreAtEveryLevel)
{
    // One complete run from a fixed seed, played by the bot. It returns what was said and what was
    // stored.
    auto play = [](MotionLevel level) {
        DrawnFight drawn(level);
        Fight& game = drawn.game;
        game.records().chooseNextSeed({*parseSeedCode("123-456-789"), ""});
        game.frames(1);
        Bot bot(game);
        // The step limit ends a run that never reaches floor 3, so the test can't hang.
        for (int step = 0; step < 3000 && game.stats().FloorCount < 3; ++step) bot.step();
        PrefMap store = game.prefs().values();
        // The level itself is the one entry that is meant to differ between the runs.
        store.erase(kMotionLevelKey);
        return std::pair{game.feed, store};
    };
    const auto full = play(MotionLevel::Full);
    // Guards against a run that stops at once: two nearly empty feeds would match and prove
    // nothing.
    EXPECT_GT(full.first.size(), 20u);
    for (MotionLevel level : {MotionLevel::Reduced, MotionLevel::Off}) {
        const auto other = play(level);
        EXPECT_EQ(other.first, full.first) << static_cast<int>(level);
        EXPECT_TRUE(other.second == full.second) << static_cast<int>(level);
    }
}

TEST(Motion, AHitShakesTheCardAndItsLossFloatsUpAtFullMotionOnly)
{
    struct Case {
        const char* what;
        MotionLevel level;
        bool shakes, floats;
    } cases[] = {
        {"full", MotionLevel::Full, true, true},
        {"reduced: the figure, still, but no shake", MotionLevel::Reduced, false, true},
        {"off", MotionLevel::Off, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawnFight drawn(c.level);
        drawn.game.begin({"Slime", "Skeleton"});
        Node* card = drawn.game.enemyNode(1);
        // Health is set and drawn before the blow, so the loss is known: 5 down to 2 must float up
        // as "-3".
        drawn.game.enemy(1).Health = 5;
        drawn.game.frames(2);
        // The resting place is noted for each level, as the later checks compare against it
        // exactly.
        const Vec2 still = drawn.faceOf(card);
        drawn.game.enemy(1).Health = 2;
        // Four frames in, the shake must still be under way and away from its middle, since any
        // difference in x counts.
        drawn.game.frames(4);
        const Vec2 now = drawn.faceOf(card);
        EXPECT_EQ(now.x != still.x, c.shakes);
        EXPECT_EQ(drawn.shows("-3"), c.floats);
        drawn.game.seconds(1.5);
        EXPECT_EQ(drawn.faceOf(card).x, still.x) << "back in its place";
        EXPECT_TRUE(drawn.passing().empty()) << "and nothing left floating";
        // Infinity means that no further frame is wanted, so a still screen costs no drawing.
        EXPECT_EQ(drawn.motion.secondsUntilDue(), std::numeric_limits<double>::infinity());
    }
}

// The played card's picture leaves its slot and runs to what it changes: the struck enemy, or the
// player's HP bar for a card played on the player. Less motion plays the card where it lies.
TEST(Motion, APlayedCardTravelsToItsTargetAtFullMotionOnly)
{
    struct Case {
        const char* what;
        const char* card;
        MotionLevel level;
        bool travels;
    } cases[] = {
        {"an attack, to the struck enemy", "Slash", MotionLevel::Full, true},
        {"a heal, to the player's bar", "Heal", MotionLevel::Full, true},
        {"reduced", "Slash", MotionLevel::Reduced, false},
        {"off", "Slash", MotionLevel::Off, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawnFight drawn(c.level);
        Fight& game = drawn.game;
        game.begin({"Troll"});
        game.stats().Health = 5;
        game.stats().Willpower = 20;
        Node* card = game.give(0, c.card);
        game.frames(2);
        ASSERT_NE(drawn.pictureOf(card), nullptr);
        // A copy, not a pointer: the list is rebuilt every frame, and the starting place is needed
        // after the card has gone.
        const DrawItem face = *drawn.pictureOf(card);
        const bool onPlayer = std::string(c.card) == "Heal";
        // A heal heads for the box around the health text, an attack for the enemy's card.
        const Vec2 goal = onPlayer ? boxOf(*game.stats().HealthText.node->parent()).centre()
                                   : boxOf(*game.enemyNode(0)).centre();
        game.random().pushInt(2);
        // The card and its target are set directly instead of by taps. A heal gets no target.
        game.attack().ActiveCard = card;
        if (!onPlayer) game.attack().Target = game.enemyNode(0);
        game.frames(1);
        ASSERT_EQ(game.fm().CurrentTurn, "PlayerWorking") << "the card was played";
        // Short enough to catch the picture in flight.
        game.seconds(0.15);
        // Looks for the card's picture by name among the passing items, since the item in flight
        // need not belong to the card's node.
        auto travelling = [&]() -> const DrawItem* {
            for (const DrawItem* item : drawn.passing())
                if (item->name == face.name && item->kind == DrawItem::Kind::Sprite) return item;
            return nullptr;
        };
        // Asserted, not just expected, because the next check dereferences the result.
        ASSERT_EQ(travelling() != nullptr, c.travels);
        if (c.travels) {
            // It must have gained more than 20 units: from 300 away it has to be nearer than 280.
            EXPECT_LT(distance(centreOf(*travelling()), goal), distance(centreOf(face), goal) - 20)
                << "on its way";
        }
        game.seconds(0.3);
        EXPECT_EQ(travelling(), nullptr) << "arrived and gone";
    }
}

// On its turn an enemy's card lunges down towards the player and comes back to its place; one
// that skips its move stays put, as does every card with less motion.
TEST(Motion, AnActingEnemyLungesAtFullMotionOnly)
{
    struct Case {
        const char* what;
        MotionLevel level;
        bool hasTurn, lunges;
    } cases[] = {
        {"full", MotionLevel::Full, true, true},
        {"full, but it skips its move", MotionLevel::Full, false, false},
        {"reduced", MotionLevel::Reduced, true, false},
        {"off", MotionLevel::Off, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawnFight drawn(c.level);
        Fight& game = drawn.game;
        game.begin({"Troll"});
        game.stats().Health = 30;
        game.stats().MaxHealth = 30;
        Node* card = game.enemyNode(0);
        game.enemy(0).HasTurn = c.hasTurn;
        game.seconds(1);  // dealt in and settled
        const Vec2 still = centreOf(*drawn.pictureOf(card));
        // Turn names count from one, so "Enemy1" is the enemy at index 0.
        game.fm().CurrentTurn = "Enemy1";
        // Y grows upwards, so the lowest point is the smallest y. Starting at the resting height
        // leaves it there if the card never dips.
        float furthest = 0, lowest = still.y;
        // Every frame is sampled, so the test needn't know on which one the lunge is at its
        // furthest.
        for (int frame = 0; frame < 30; ++frame) {
            game.frames(1);
            const Vec2 at = centreOf(*drawn.pictureOf(card));
            furthest = std::max(furthest, distance(at, still));
            lowest = std::min(lowest, at.y);
        }
        EXPECT_EQ(furthest > 20, c.lunges) << furthest;
        if (c.lunges) {
            EXPECT_LT(lowest, still.y - 20) << "towards the player, below";
        }
        game.seconds(1);
        EXPECT_LT(distance(centreOf(*drawn.pictureOf(card)), still), 0.5f) << "back in its place";
    }
}

TEST(Motion, TheDamageFlashShowsAtFullMotionOnly)
{
    for (MotionLevel level : {MotionLevel::Full, MotionLevel::Reduced, MotionLevel::Off}) {
        DrawnFight drawn(level);
        drawn.game.begin({"Slime"});
        const Node* cover = drawn.game.node("Player/Cover");
        // The flash is started on its own, without an enemy's blow, so nothing else decides
        // whether it shows.
        drawn.game.fm().startSequence(PlayerStats::DamagePlayer(&drawn.game.tree()));
        drawn.game.frames(2);
        // A cover left out of the list and one drawn almost clear both count as no flash.
        const bool flashes = std::any_of(drawn.items.begin(), drawn.items.end(),
                                         [&](const DrawItem& i) { return i.node == cover && i.color.a > 0.1f; });
        EXPECT_EQ(flashes, level == MotionLevel::Full) << static_cast<int>(level);
        EXPECT_GT(cover->image()->color.a, 0.1f) << "the tree's own flash is left as it is";
    }
}

TEST(Motion, AKilledCardDissolvesWhereItStoodAndTheBarEasesDown)
{
    DrawnFight drawn(MotionLevel::Full);
    drawn.game.begin({"Slime"});
    drawn.game.frames(2);
    // The "-2" looked for below is the whole health the Slime had before this line.
    drawn.game.enemy(0).Health = 0;
    drawn.game.frames(2);
    EXPECT_TRUE(Fight::living(drawn.game.row()).empty());
    // These pointers are used up before the next frame is stepped.
    const auto fading = drawn.passing();
    EXPECT_TRUE(std::any_of(fading.begin(), fading.end(), [](const DrawItem* i) {
        // The lingering picture has no node behind it, so it can only be known by its name.
        return i->node == nullptr && i->name == "Cards/EnemyFace";
    })) << "the card's last picture stays a moment";
    EXPECT_TRUE(drawn.shows("-2")) << "with the health the blow took";
    // Zero asks for the next frame at once, where a still screen gives infinity.
    EXPECT_EQ(drawn.motion.secondsUntilDue(), 0.0) << "frames keep coming while it moves";

    // The HP bar's fill runs to its new value over a moment rather than jumping.
    Node* fill = drawn.game.node("Player/HUD/Health/Filled");
    // The drawn width, taken from the item and not from the node, because the easing shows only in
    // the list. It is -1 if the fill isn't drawn.
    auto width = [&] {
        for (const DrawItem& item : drawn.items)
            if (item.node == fill) return item.corners[1].x - item.corners[0].x;
        return -1.0f;
    };
    drawn.game.seconds(1);
    // Taken as the width of a full bar, so the player must still be at full health here.
    const float whole = width();
    drawn.game.stats().Health = drawn.game.stats().MaxHealth / 2;
    drawn.game.frames(2);
    // With a full width of 100, the bar must still be wider than 51 after two frames, then settle
    // within 1 of 50.
    EXPECT_GT(width(), whole / 2 + 1) << "still on its way down";
    drawn.game.seconds(1);
    EXPECT_NEAR(width(), whole / 2, 1);
}

// The settings' button goes round the three levels and keeps the choice in the store, where the
// next launch finds it; a value the button never writes reads as full.
TEST(Motion, TheSettingGoesRoundTheLevelsAndIsStored)
{
    Fight game;
    game.begin({"Slime"});
    Node* label = game.node("Settings/Options/Motion/Label");
    game.node("Settings")->setActive(true);
    game.frames(1);
    EXPECT_EQ(label->text()->text, "Motion: full");
    for (const char* shown : {"Motion: reduced", "Motion: off", "Motion: full"}) {
        game.tap("Settings/Options/Motion");
        EXPECT_EQ(label->text()->text, shown);
    }
    // A fourth tap leaves the setting on reduced, so the relaunch below can't pass merely by
    // falling back to full.
    game.tap("Settings/Options/Motion");
    EXPECT_EQ(game.prefs().getInt(kMotionLevelKey), 1);
    Fight again(sameStore(game.prefs()));
    again.frames(1);
    again.node("Settings")->setActive(true);
    again.frames(1);
    EXPECT_EQ(again.node("Settings/Options/Motion/Label")->text()->text, "Motion: reduced");
    for (int stored : {-1, 3, 99}) EXPECT_EQ(motionLevelFrom(stored), MotionLevel::Full) << stored;
}

}  // namespace
}  // namespace mh::test
