/*
 * The game scene is set up in many states and screen heights, and the places of its parts are
 * checked by number. Some tests compare boxes directly, with y growing upwards, so corner(0, 0) is
 * a box's bottom left and corner(0, 1) its top left. Others run the layout check over the draw
 * list and expect no fault that names the part in question. Screen heights are set before the
 * fight begins, and frames are stepped after a change so that the layout has settled when it is
 * measured.
 */
#include "FightFixture.h"

#include "draw/LayoutCheck.h"
#include "scene/PointerHit.h"
#include "scene/RectMath.h"

#include <algorithm>
#include <set>
#include <string>

// What the player needs stays in sight on the real game scene: every card of the hand, the bolt
// count, each feed line, a supercharged card's face.
namespace mh::test {
namespace {

// Text is measured without a font: ten characters at size 20 are 110 wide and a line of them is
// 23.4 high, so the overlap checks give the same answer on every machine.
class EvenMeasure final : public TextMeasure {
public:
    float width(std::string_view text, float size, bool) const override
    {
        return static_cast<float>(text.size()) * size * 0.55f;
    }
    float lineHeight(float size) const override { return size * 1.17f; }
};

// The layout check's faults on the screen as it stands that name `part`.
std::vector<std::string> faultsNaming(Headless& game, const std::string& part)
{
    // The measure and the cache are made afresh for each call, so no text fitted for an earlier
    // screen is reused.
    EvenMeasure measure;
    TextFitCache texts(measure);
    std::vector<std::string> found;
    // An empty part is found in every string, so passing "" returns all the faults.
    for (const std::string& fault : checkLayout(buildDrawList(*game.root(), texts), game.tree().screenSize()))
        if (fault.find(part) != std::string::npos) found.push_back(fault);
    return found;
}

// Adds up the turns of the node and all its parents: a card at 10 degrees whose face is turned by
// -10 gives an upright face, 0.
float worldTilt(const Node* node)
{
    float z = 0;
    for (const Node* n = node; n; n = n->parent()) z += n->rect.eulerAngles().z;
    return RectLayout::wrapDegrees(z);
}

// The hand in child order stands left to right on the screen.
std::vector<float> leftEdges(Fight& game)
{
    // Reads the anchors and not the drawn boxes, which is enough to compare places within the row.
    std::vector<float> edges;
    for (Node* card : Fight::living(game.hand())) edges.push_back(card->rect.anchorMin.x);
    return edges;
}

// A store as the death reset leaves it: a saved run whose hand is tiled.
std::unique_ptr<Preferences> savedTiledRun()
{
    // The run is ended by a real death, so the store holds what the game itself wrote, and it is
    // copied before this fight goes away.
    Fight game;
    game.begin({"Slime"});
    game.stats().Health = 0;
    game.frames(2);
    EXPECT_TRUE(game.prefs().hasKey("BETA_SaveData"));
    return sameStore(game.prefs());
}

TEST(OnScreen, APlayedCardsReplacementKeepsItsPlaceInTheTiledRowAndNoCardIsHidden)
{
    // Each place in the hand is tried, since the first and last cards could go wrong where a
    // middle one does not.
    for (std::size_t slot = 0; slot < 5; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        Fight game;
        game.begin({"Troll", "Troll"});
        game.stats().Willpower = 20;
        const std::vector<float> before = leftEdges(game);
        // Child order has to match the order on the screen, or comparing the edges afterwards
        // would say nothing about places.
        ASSERT_TRUE(std::is_sorted(before.begin(), before.end()));
        // A NodeRef, because playing the card destroys it: the reference then tests false, where a
        // plain pointer would dangle.
        NodeRef card = game.give(slot, "Slash");
        // The target is tapped first, so the tap on the card plays it at once.
        game.tap(game.enemyNode(0));
        game.tap(card.get());
        game.frames(1);
        EXPECT_FALSE(card) << "played and replaced";
        // Compared exactly and in order, so the new card must have both the old card's child
        // position and its anchor.
        EXPECT_EQ(leftEdges(game), before) << "keys 1-5 and the saved slots still match the screen";
        // Comparing with an empty list, instead of asking whether it is empty, prints the faults
        // when the test fails.
        EXPECT_EQ(faultsNaming(game, "control wholly covered: Player/HUD/ActionCards"), std::vector<std::string>{});
    }
}

// Where the hand reaches on the screen, from the left edge of its first card to the right edge of its last.
std::pair<float, float> handReach(Fight& game)
{
    // Needs at least one living card, since front() and back() are read unchecked.
    auto cards = Fight::living(game.hand());
    return {boxOf(*cards.front()).corner(0, 0).x, boxOf(*cards.back()).corner(1, 0).x};
}

TEST(OnScreen, TheTiledRowFillsTheWidthAtStartAndAfterTheToggle)
{
    Fight game;
    game.begin({"Slime"});
    const auto [left, right] = handReach(game);
    EXPECT_LT(left, 20);
    EXPECT_GT(right, kScreenWidth - 20);
    Toggle& tiled = *game.node("Settings/Options/TiledCards")->toggle();
    // Off and then on again, with a frame after each, so the row is really laid out anew and ends
    // tiled as it began.
    for (bool on : {false, true}) {
        tiled.setIsOn(on);
        game.frames(1);
    }
    const auto [leftAgain, rightAgain] = handReach(game);
    EXPECT_NEAR(leftAgain, left, 0.5);
    EXPECT_NEAR(rightAgain, right, 0.5);
}

TEST(OnScreen, TheBoltCountStaysInSightAfterARelaunchAndADeath)
{
    Fight fresh;
    // A copy taken before the fight begins, so it keeps the scene's own anchors even if starting
    // the fight moves the bow.
    const RectLayout scene = fresh.node("Player/HUD/Crossbow/Bow")->rect;
    fresh.begin({"Slime"});

    Fight relaunched(savedTiledRun());
    relaunched.frames(2);
    Fight died;
    died.begin({"Slime"});
    died.stats().Health = 0;
    died.frames(2);
    // A new fight, a relaunch from a store left by a death, and a fight just after a death must
    // all agree with the scene.
    for (Fight* game : {&fresh, &relaunched, &died}) {
        const RectLayout& bow = game->node("Player/HUD/Crossbow/Bow")->rect;
        EXPECT_EQ(bow.anchorMin, scene.anchorMin);
        EXPECT_EQ(bow.anchorMax, scene.anchorMax);
        EXPECT_EQ(faultsNaming(*game, "Crossbow/Ammo"), std::vector<std::string>{});
    }
}

TEST(OnScreen, FeedLinesStartedInOneFrameStandOneBelowTheOther)
{
    Fight game;
    game.begin({"Slime"});
    // Both lines start with no frame between them, so neither has moved on when the other appears.
    game.fm().startSequence(PlayerStats::Action(&game.tree(), "Slash damages Slime for 3 HP!", {1, 1, 1, 1}));
    game.fm().startSequence(PlayerStats::Action(&game.tree(), "Slime has died!", {1, 0, 0, 1}));
    // Steps before it measures, so the lines are checked after 10, 20, 30 and 40 frames.
    for (int frame = 0; frame < 40; frame += 10) {
        game.frames(10);
        std::vector<NodeBox> lines;
        for (Node* child : Fight::living(game.player()))
            if (child->name() == "ActionText") lines.push_back(boxOf(*child));
        ASSERT_EQ(lines.size(), 2u);
        // The top of the second line lies under the bottom of the first, so they don't even touch.
        EXPECT_LT(lines[1].corner(0, 1).y, lines[0].corner(0, 0).y) << "the later line stands wholly below";
        EXPECT_EQ(faultsNaming(game, "texts overlap: 'Slash damages"), std::vector<std::string>{});
    }
}

// A Whirlwind that kills a whole row says four things or more in one frame, on a short screen and a tall
// one: every line shows in its turn, inside the feed's band, and none reaches the HP and Will figures.
TEST(OnScreen, AWhirlwindThatKillsTheRowKeepsItsLinesInTheFeedBand)
{
    for (float height : {kScreenHeight, kTallestScreenHeight}) {
        SCOPED_TRACE(height);
        Fight game;
        game.tree().setScreenSize({kScreenWidth, height});
        game.begin({"Slime", "Skeleton", "Ghost"});
        // One health each, so a single play kills the whole row and the messages all come
        // together.
        for (std::size_t i = 0; i < 3; ++i) game.enemy(i).Health = 1;
        Node* card = game.give(0, "Whirlwind");
        game.random().pushInt(3);
        game.tap(card);
        ASSERT_GE(game.feed.size(), 4u);

        const NodeBox band = boxOf(*game.node("Player/FeedBand"));
        // The higher of the two figures' tops; clearing that one clears both.
        const float hudTop = std::max(boxOf(*game.node("Player/HUD/Health/HealthText")).corner(0, 1).y,
                                      boxOf(*game.node("Player/HUD/Willpower/Card/WillText")).corner(0, 1).y);
        std::set<std::string> shown;
        // Lines come and go, so each frame is looked at, starting before the first step, and the
        // texts seen are gathered in a set.
        for (int frame = 0; frame < 300; ++frame) {
            for (Node* child : Fight::living(game.player())) {
                if (child->name() != "ActionText") continue;
                shown.insert(child->text()->text);
                const NodeBox line = boxOf(*child);
                // Half a unit is allowed for rounding at either edge of the band.
                EXPECT_GE(line.corner(0, 0).y, band.corner(0, 0).y - 0.5f) << child->text()->text << " frame " << frame;
                EXPECT_LE(line.corner(0, 1).y, band.corner(0, 1).y + 0.5f) << child->text()->text << " frame " << frame;
                EXPECT_GT(line.corner(0, 0).y, hudTop) << child->text()->text << " frame " << frame;
            }
            game.frames(1);
        }
        // Catches a line that was said but dropped or replaced before it could show.
        for (const std::string& said : game.feed) EXPECT_TRUE(shown.count(said)) << "never shown: " << said;
    }
}

TEST(OnScreen, ARestoredOrRearrangedSuperchargedCardShowsItsFaceUpright)
{
    for (std::size_t slot = 0; slot < 5; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        auto store = savedTiledRun();
        // Seven floors in the store bring the card back supercharged, which is asserted below
        // before its face is measured.
        store->setInt("Card" + std::to_string(slot) + "Floors", 7);
        Fight game(std::move(store));
        game.frames(2);
        Node* card = Fight::living(game.hand()).at(slot);
        ASSERT_TRUE(card->get<UseActionCard>()->SuperCharged);
        Node* face = card->child(std::size_t{3});
        EXPECT_FLOAT_EQ(worldTilt(card), 0) << "the tiled hand stands upright";
        EXPECT_FLOAT_EQ(worldTilt(face), 0);

        // Fanned first, then tiled again, so the face has to follow the card's tilt both ways.
        for (bool tiled : {false, true}) {
            game.node("Settings/Options/TiledCards")->toggle()->setIsOn(tiled);
            game.frames(1);
            // The fan runs from 10 degrees at slot 0 through 0 at slot 2 to -10 at slot 4. The
            // wrap puts the expected angle in the same form as worldTilt's.
            EXPECT_FLOAT_EQ(worldTilt(card),
                            tiled ? 0 : RectLayout::wrapDegrees(10.0f - 5.0f * static_cast<float>(slot)));
            // The face must cancel the card's tilt: at slot 0 it has to be turned by -10 against
            // the card's 10.
            EXPECT_FLOAT_EQ(worldTilt(face), 0) << (tiled ? "tiled again" : "fanned");
        }
    }
}

TEST(OnScreen, LootNoticesStackBetweenTheEnemiesAndTheTopBarAndReadWell)
{
    for (float height : {kScreenHeight, kTallestScreenHeight}) {
        SCOPED_TRACE(height);
        Fight game;
        game.tree().setScreenSize({kScreenWidth, height});
        game.begin({"Slime", "Skeleton", "Ghost"});
        // All three notices start in the same frame, the case in which they could land on top of
        // each other.
        for (const char* item : {"Coins", "HealthPotion", "LeatherStraps"})
            game.fm().startSequence(
                PlayerStats::Loot(&game.tree(), std::string("Item Found:           ") + item, item));
        game.frames(2);
        // The notices must fit between the top of the first enemy's card and the bottom of the
        // floor count.
        const float enemiesTop = boxOf(*game.enemyNode(0)).corner(0, 1).y;
        const float topBar = boxOf(*game.node("Player/FloorCount")).corner(0, 0).y;
        Node* notices = game.node("Player/Notifications");
        ASSERT_EQ(notices->childCount(), 3u);
        for (std::size_t i = 0; i < notices->childCount(); ++i) {
            const NodeBox box = boxOf(*notices->child(i));
            EXPECT_GT(box.corner(0, 0).y, enemiesTop) << i;
            EXPECT_LT(box.corner(0, 1).y, topBar) << i;
        }
        EXPECT_EQ(faultsNaming(game, "Notifications"), std::vector<std::string>{});
        // Also looks for overlaps that don't involve a notice by name.
        EXPECT_EQ(faultsNaming(game, "texts overlap"), std::vector<std::string>{});
    }
}

TEST(OnScreen, ATallScreenKeepsTheHandAtTheBottomTheTopBarAtTheTopAndTapsWhereTheyAreDrawn)
{
    for (float height : {kScreenHeight, 1560.0f, kTallestScreenHeight}) {
        SCOPED_TRACE(height);
        Fight game;
        game.tree().setScreenSize({kScreenWidth, height});
        game.begin({"Slime"});
        const NodeBox hud = boxOf(*game.node("Player/HUD"));
        EXPECT_FLOAT_EQ(hud.corner(0, 0).y, 0);
        // The height is the same 88 on every screen, so extra height must not stretch the HUD.
        EXPECT_FLOAT_EQ(hud.corner(0, 1).y, 88) << "the HUD keeps its height";
        const NodeBox gear = boxOf(*game.node("Player/OpenSettings"));
        // The gap of 6 is measured from the top: on a screen 1560 high the button's upper edge is
        // at 1554.
        EXPECT_FLOAT_EQ(gear.corner(0, 1).y, height - 6) << "the top bar stays at the top";
        // Taps at the centre of the drawn box and expects that very button, so drawing and hit
        // testing must use the same screen height.
        EXPECT_EQ(hitTest(*game.root(), gear.centre()).pressable, game.node("Player/OpenSettings"));
        EXPECT_EQ(faultsNaming(game, ""), std::vector<std::string>{}) << "nothing in the fight is hidden or cut";
    }
}

// From the HUD up: the feed's band, then the enemy row standing on it, with nothing empty between
// them on any phone; what a taller screen adds goes to the cards (1558 is a 1170 x 2532 phone).
TEST(OnScreen, ATallScreenGivesItsHeightToTheEnemyRowNotToAnEmptyBand)
{
    // Set on the first pass and used by the later ones, so kScreenHeight has to stay first in the
    // list below.
    float shortCard = 0;
    for (float height : {kScreenHeight, 1558.0f, kTallestScreenHeight}) {
        SCOPED_TRACE(height);
        Fight game;
        game.tree().setScreenSize({kScreenWidth, height});
        game.begin({"Slime", "Skeleton", "Ghost"});
        // Becomes the higher top of the two HUD parts named below, the edge the band has to stay
        // above.
        float hudTop = 0;
        for (const char* part : {"Player/HUD/Health/ShieldPoints", "Player/HUD/Willpower/Card"})
            hudTop = std::max(hudTop, boxOf(*game.node(part)).corner(0, 1).y);
        const NodeBox band = boxOf(*game.node("Player/FeedBand"));
        const float bandHeight = band.corner(0, 1).y - band.corner(0, 0).y;
        EXPECT_GE(band.corner(0, 0).y, hudTop) << "the band never reaches the HUD";
        EXPECT_LE(band.corner(0, 0).y - hudTop, 16) << "nothing empty between the HUD and the band";
        // At a height of 1558 the share is 0.16 * 1558 = 249.28, so the band must be at least
        // 248.78 high after the half unit of slack.
        EXPECT_GE(bandHeight, 0.16f * height - 0.5f) << "the band keeps its share of the screen";
        for (std::size_t i = 0; i < 3; ++i) {
            const NodeBox card = boxOf(*game.enemyNode(i));
            // Together with the next check this keeps each card between 0 and 16 units above the
            // band.
            EXPECT_GE(card.corner(0, 0).y, band.corner(0, 1).y) << i;
            EXPECT_LE(card.corner(0, 0).y - band.corner(0, 1).y, 16) << i << ": nothing empty under the row";
        }
        const NodeBox card = boxOf(*game.enemyNode(0));
        const float cardHeight = card.corner(0, 1).y - card.corner(0, 0).y;
        // Taller screens must give the card more than half of what they add: 200 more units of
        // screen need over 100 more of card.
        if (height == kScreenHeight) shortCard = cardHeight;
        else EXPECT_GT(cardHeight, shortCard + 0.5f * (height - kScreenHeight)) << "the cards take the height";
        EXPECT_EQ(faultsNaming(game, ""), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace mh::test
