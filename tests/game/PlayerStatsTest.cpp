/*
 * Runs short fights in the fixture and checks what the player's panel and the message feed show. A
 * test begins a fight, writes stats or the turn state straight into the game, and steps frames or
 * seconds, since a bare write changes no label. It then reads nodes by path and compares text,
 * colour, fill and fade. Random rolls are queued before the tap or frame that draws on them. Feed
 * lines, loot notices and the level-up banner are started as sequences, and their timing is
 * checked just before and just after the moment they should go.
 */
#include "FightFixture.h"
#include "draw/Palette.h"
#include "state/StoreBounds.h"

#include <functional>

namespace mh::test {
namespace {

const std::string kGap = "          ";  // ten blanks between the figures and their unit

TEST(Hud, ShowsTheNumbers)
{
    // The floor counter is read before the fight begins, when it stands at -1. After the first
    // fight has begun and a frame has run it reads 0.
    Fight game;
    EXPECT_EQ(game.node("Player/FloorCount")->text()->text, "Floors Cleared : -1") << "before the first frame";
    game.begin({"Slime"});
    PlayerStats& s = game.stats();
    s.Health = 7;
    s.MaxHealth = 10;
    // Will above its maximum is a legal state: 53 of 50 is printed as it stands and fills the bar
    // to 53 / 50 = 1.06, so the fill must not be cut at 1. The fire overlay's alpha of 1.4
    // likewise goes past 1.
    s.Willpower = 53;
    s.MaxWillpower = 50;
    s.OnFire = 7;
    s.Poisoned = 1;
    game.frames(1);
    EXPECT_EQ(game.node("Player/HUD/Health/HealthText")->text()->text, "7/10" + kGap + "HP");
    EXPECT_FLOAT_EQ(game.node("Player/HUD/Health/Filled")->image()->fillAmount, 0.7f);
    EXPECT_FLOAT_EQ(game.node("Player/HUD/Health/Fire")->image()->color.a, 1.4f);
    EXPECT_FLOAT_EQ(game.node("Player/HUD/Health/Poison")->image()->color.a, 1.0f / 3.0f);
    EXPECT_EQ(game.node("Player/HUD/Willpower/Card/WillText")->text()->text, "53/50" + kGap + "Will");
    EXPECT_FLOAT_EQ(game.node("Player/HUD/Willpower/Card/Filled")->image()->fillAmount, 1.06f);
    EXPECT_EQ(game.node("Player/FloorCount")->text()->text, "Floors Cleared : 0");
}

// One row of the table below: the three stats to write, then the look expected one frame later.
struct LabelColour {
    int onFire, poisoned, shield;
    Color colour;
    bool flame, drop;  // the icons that say it without the colour
};

TEST(Hud, HealthLabelColourTellsStatusThenShield)
{
    Fight game;
    game.begin({"Slime"});
    // Burning or poison decides the colour before the shield does: the first row has a shield of 4
    // and still shows Blight. Steel needs a shield and neither status, and Alarm is left for none
    // of the three. All rows share one fight, so each sets every stat, and an icon lit by one row
    // has to go out again in the next.
    for (const LabelColour& c :
         {LabelColour{1, 0, 4, palette::Blight, true, false}, LabelColour{0, 2, 0, palette::Blight, false, true},
          LabelColour{3, 1, 0, palette::Blight, true, true}, LabelColour{0, 0, 1, palette::Steel, false, false},
          LabelColour{0, 0, 0, palette::Alarm, false, false}}) {
        game.stats().OnFire = c.onFire;
        game.stats().Poisoned = c.poisoned;
        game.stats().Shield = c.shield;
        game.frames(1);
        EXPECT_EQ(game.node("Player/HUD/Health/HealthText")->text()->color, c.colour);
        EXPECT_EQ(game.node("Player/HUD/Health/BurnIcon")->activeSelf(), c.flame) << c.onFire;
        EXPECT_EQ(game.node("Player/HUD/Health/PoisonIcon")->activeSelf(), c.drop) << c.poisoned;
    }
}

TEST(Hud, ShieldPipsLitEmptyAndHiddenWithTheFigureBeside)
{
    // A hidden pip is still an active image, drawn in Ash with alpha 0, so all three states can be
    // told apart by colour alone.
    const Color lit = palette::Plain, empty = palette::Ash, hidden = palette::withAlpha(palette::Ash, 0);
    struct Case {
        int shield, maxShield;
        std::vector<Color> pips;
        const char* figure;
    };
    Fight game;
    game.begin({"Slime"});
    // Of six pips, the first Shield are lit, those up to MaxShield are empty and the rest are
    // hidden: 2 of 4 gives two, two and two. With 8 of 9 there are more points than pips, so all
    // six are lit and only the figure tells the true count.
    for (const Case& c : {Case{2, 4, {lit, lit, empty, empty, hidden, hidden}, "2/4"},
                          Case{8, 9, {lit, lit, lit, lit, lit, lit}, "8/9"},
                          Case{0, 1, {empty, hidden, hidden, hidden, hidden, hidden}, "0/1"}}) {
        game.stats().Shield = c.shield;
        game.stats().MaxShield = c.maxShield;
        game.frames(1);
        Node* pips = game.node("Player/HUD/Health/ShieldPoints");
        // ShieldText hangs under the same node as the pips, so the loop stops at six instead of
        // running over every child.
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_EQ(pips->child(i)->image()->color, c.pips[i]) << c.shield << " pip " << i;
        EXPECT_EQ(game.node("Player/HUD/Health/ShieldPoints/ShieldText")->text()->text, c.figure);
    }
}

TEST(WaitTurn, RegainsWillPastTheCeilingAndEndsTheTurn)
{
    Fight game;
    game.begin({"Slime"});
    game.stats().Willpower = 48;
    // A card and a target are chosen first, so that finding both empty after the tap shows that
    // waiting dropped the choice.
    game.attack().ActiveCard = game.hand()->child(0);
    game.attack().Target = game.enemyNode(0);
    // The roll must be queued before the tap, which uses it at once: 48 + 5 = 53.
    game.random().pushInt(5);
    game.tap("Player/HUD/Willpower/Card");
    EXPECT_EQ(game.stats().Willpower, 53);
    EXPECT_EQ(game.fm().CurrentTurn, "PlayerWorking");
    EXPECT_FALSE(game.attack().ActiveCard);
    EXPECT_FALSE(game.attack().Target);
    // Comparing the whole feed also shows that the wait wrote this one message and nothing else.
    EXPECT_EQ(game.feed, (std::vector<std::string>{"You've waited and regained 5 will power!"}));
    auto lines = Fight::living(game.player());
    EXPECT_EQ(lines.back()->text()->color, feed::WaitBlue);

    game.tap("Player/HUD/Willpower/Card");  // a second tap finds the turn already taken
    EXPECT_EQ(game.stats().Willpower, 53);
    // These two steps close in on the end of the wait: 1.45 seconds after the tap the turn is
    // still being worked, and at 1.55 it has passed on.
    game.seconds(1.45);
    EXPECT_EQ(game.fm().CurrentTurn, "PlayerWorking");
    game.seconds(0.1);
    EXPECT_EQ(game.fm().CurrentTurn, "Enemy1") << "done, then straight on to the between-turn damage";
}

// However long a run waits, its will power stays within what a restore keeps, so the save a restore
// makes is the save it read.
TEST(WaitTurn, StopsAtTheMostASavedRunKeeps)
{
    struct Case {
        int before, regained, after;
    };
    // The sum is cut at 1,000,000: 999,990 + 5 fits and stays 999,995, while 999,996 + 5 would be
    // 1,000,001 and loses one. A run already at the limit gains nothing.
    for (const Case& c : {Case{999'990, 5, 999'995}, Case{999'996, 5, 1'000'000}, Case{1'000'000, 2, 1'000'000},
                          Case{999'999, 5, 1'000'000}}) {
        SCOPED_TRACE(c.before);
        // Each row needs its own fight, because a wait uses up the turn and a second tap would be
        // ignored.
        Fight game;
        game.begin({"Slime"});
        game.stats().Willpower = c.before;
        game.random().pushInt(c.regained);
        game.tap("Player/HUD/Willpower/Card");
        EXPECT_EQ(game.stats().Willpower, c.after);
        // Ties the literals in the table to the bound the store really uses, so lowering that
        // bound alone makes this fail.
        EXPECT_LE(game.stats().Willpower, storebounds::Number.high);
    }
}

TEST(WaitTurn, IgnoredOutsideThePlayersTurn)
{
    Fight game;
    game.begin({"Slime"});
    // One fight serves all three states because an ignored tap leaves nothing behind. The feed is
    // not cleared between them, so a line written in one state would fail the later ones too.
    for (const char* state : {"PlayerWorking", "Enemy1", "ChoosingMap"}) {
        game.fm().CurrentTurn = state;
        game.fm().TurnInPlay = true;
        game.stats().Willpower = 4;
        game.tap("Player/HUD/Willpower/Card");
        EXPECT_EQ(game.stats().Willpower, 4);
        EXPECT_EQ(game.fm().CurrentTurn, state);
        EXPECT_TRUE(game.feed.empty());
    }
}

TEST(Panels, ButtonsOpenSettingsAndInventory)
{
    Fight game;
    game.begin({"Slime"});
    game.tap("Player/OpenSettings");
    EXPECT_TRUE(game.node("Settings")->activeSelf());
    // Checked before the inventory's own button is tapped, to show that opening the settings does
    // not bring up the inventory as well.
    EXPECT_FALSE(game.node("Inventory")->activeSelf());
    game.tap("Player/HUD/OpenInventory");
    EXPECT_TRUE(game.node("Inventory")->activeSelf());
}

TEST(Feed, ActionLineRisesFadesAndGoes)
{
    Fight game;
    game.begin({"Slime"});
    game.fm().startSequence(PlayerStats::Action(&game.tree(), "Hello", {0.2f, 0.3f, 0.4f, 1}));
    std::vector<Node*> lines;
    for (Node* n : Fight::living(game.player()))
        if (n->name() == "ActionText") lines.push_back(n);
    ASSERT_EQ(lines.size(), 1u);
    // Held as a NodeRef because the node is destroyed during the test: the reference then turns
    // false, where a raw pointer would dangle.
    NodeRef line = lines[0];
    const float startY = line->rect.anchorMin.y;
    EXPECT_EQ(line->text()->text, "Hello");
    EXPECT_EQ(line->text()->color, (Color{0.2f, 0.3f, 0.4f, 1}));
    game.frames(25);
    // The line climbs 0.001 a frame, so 25 frames make 0.025; the tolerance leaves room for one
    // step more or less.
    EXPECT_NEAR(line->rect.anchorMin.y - startY, 0.025f, 0.0015f);
    // After 25 of the fade's 120 frames about 0.79 of the alpha is left. The line is removed at
    // fifty steps, well before that fade could finish.
    EXPECT_NEAR(line->text()->fade.at(game.tree().time()), 1.0f - 25.0f / 120.0f, 0.01f);
    game.frames(40);
    EXPECT_FALSE(line) << "gone after its fifty steps";
}

// The colour a fight's line is shown in, read off the line itself while it rises.
struct Coloured {
    const char* what;
    std::function<void(Fight&)> bringAbout;  // runs until the line has started
    std::string line;
    Color colour;
};

TEST(Feed, EveryLineOfTheFightHasItsColour)
{
    const Color white = feed::White, red = feed::Red, green = feed::Green, magenta = feed::Magenta, orange = feed::Orange;
    // Returns a closure that sets up the player's between-turn damage. It captures by value
    // because the arguments are gone by the time the case runs. The turn state is written last,
    // and the single frame after it starts the line. Only a burning row queues a roll.
    auto playerTicks = [](int poisoned, int onFire, int shield) {
        return [=](Fight& game) {
            game.stats().Poisoned = poisoned;
            game.stats().OnFire = onFire;
            game.stats().Shield = shield;
            if (onFire > 0) game.random().pushInt(0);
            game.fm().CurrentTurn = "PlayerDone";
            game.frames(1);
        };
    };
    // The same for the first enemy: its HasTurn is cleared before the turn passes to Enemy1, and
    // one frame starts the line.
    auto enemyTicks = [](int onFire, int poisoned) {
        return [=](Fight& game) {
            game.enemy(0).HasTurn = false;
            game.enemy(0).OnFire = onFire;
            game.enemy(0).Poisoned = poisoned;
            if (onFire > 0) game.random().pushInt(0);
            game.fm().CurrentTurn = "Enemy1";
            game.frames(1);
        };
    };
    // The floor count picks the line: 0 gives the ordinary one, 9 the shop's and 18 the boss's.
    // The second that follows must be long enough for the line to start, yet short enough for it
    // to be still alive when it is looked up.
    auto deal = [](int floorBefore) {
        return [=](Fight& game) {
            game.stats().FloorCount = floorBefore;
            game.fm().CurrentTurn = "None";
            game.frames(1);
            game.seconds(1.0);
        };
    };
    // The poison row has a shield of 1 and still loses 3 HP, so poison goes past the shield. Fire
    // with the same shield burns the armour instead, in a colour of its own.
    const std::vector<Coloured> cases = {
        {"poison tick", playerTicks(3, 0, 1), "You've been weakened by 3 HP!", magenta},
        {"burn", playerTicks(0, 1, 0), "You burnt for 1 damage!", magenta},
        {"burnt armour", playerTicks(0, 1, 1), "Your armor burnt for 1 damage!", orange},
        {"enemy burn", enemyTicks(1, 0), "HugeRat burns for 1 damage!", magenta},
        {"enemy poison", enemyTicks(0, 2), "HugeRat is weakened by 2 HP!", magenta},
        {"death",
         [](Fight& game) {
             game.enemy(0).Health = 0;
             game.frames(1);
         },
         "HugeRat has died!", green},
        {"ordinary floor", deal(0), "Spawning new dungeon...", white},
        {"shop floor", deal(9), "You find yourself in a well lit area with a shopkeeper!", white},
        {"boss floor", deal(18), "Something is coming..!", red},
        {"card",
         [](Fight& game) {
             Node* bash = game.give(0, "Bash");
             game.random().pushInt(1);
             game.tap(game.enemyNode(0));
             game.tap(bash);
         },
         "Bash damages HugeRat for 1 HP!", white},
    };
    for (const Coloured& c : cases) {
        Fight game;
        game.begin({"HugeRat"});
        c.bringAbout(game);
        const Text* shown = nullptr;
        // Several lines can be up at once, so the search goes by exact text and not by position.
        for (Node* n : Fight::living(game.player()))
            if (n->name() == "ActionText" && n->text() && n->text()->text == c.line) shown = n->text();
        ASSERT_NE(shown, nullptr) << c.what << ": no line \"" << c.line << "\"";
        EXPECT_EQ(shown->color, c.colour) << c.what;
    }
}

TEST(Feed, LootNoticesStackAndVanishAfterTwoSeconds)
{
    Fight game;
    game.begin({"Slime"});
    const std::vector<std::pair<std::string, std::string>> finds = {
        {"Item Found:           3 Coins", "Coins"},
        {"Item Found:           Neutralizer", "Neutralizer"},
        {"New Crossbow Awarded!", "Important"}};
    // All three start with no frame in between, so they are on screen together and have to stack:
    // their lower edges lie at 0.65, 0.70 and 0.75.
    for (const auto& [message, item] : finds) game.fm().startSequence(PlayerStats::Loot(&game.tree(), message, item));
    game.frames(1);
    Node* notifications = game.node("Player/Notifications");
    ASSERT_EQ(notifications->childCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        Node* notice = notifications->child(i);
        EXPECT_EQ(notice->child("Text")->text()->text, finds[i].first);
        EXPECT_FLOAT_EQ(notice->rect.anchorMin.y, 0.65f + 0.05f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(notice->rect.anchorMax.x, 0.31f);
        Node* picture = notice->child("Picture")->child(finds[i].second);
        EXPECT_EQ(picture->rect.scale, (Vec3{1, 1, 1}));
        // A picture is either a text or an image, and the fade sits on whichever it is. Important
        // is the text one, as checked after the loop.
        const AlphaFade& fade = picture->text() ? picture->text()->fade : picture->image()->fade;
        EXPECT_FLOAT_EQ(fade.to, 0.0f);
        EXPECT_DOUBLE_EQ(fade.duration, 2.0);
    }
    EXPECT_NE(notifications->child(2)->child("Picture")->child("Important")->text(), nullptr);
    game.seconds(1.95);
    EXPECT_EQ(notifications->childCount(), 3u);
    game.seconds(0.1);
    EXPECT_EQ(notifications->childCount(), 0u);
}

TEST(Feed, LevelUpBannerFadesOverOneSecondThenGoesAndTheFlashFades)
{
    Fight game;
    game.begin({"Slime"});
    game.fm().startSequence(PlayerStats::LevelUp(&game.tree()));
    game.fm().startSequence(PlayerStats::DamagePlayer(&game.tree()));
    Image* cover = game.node("Player/Cover")->image();
    // Fifty steps from 0.25 take 0.005 each, so the first leaves 0.245. No frame has run yet,
    // which shows that a sequence takes its first step when it is started.
    EXPECT_FLOAT_EQ(cover->color.a, 0.245f) << "set to 0.25, and the first of fifty steps taken at once";
    EXPECT_EQ(cover->color.r, palette::Health.r);
    game.seconds(0.95);
    Node* banner = game.player()->child("LevelUpText");
    ASSERT_NE(banner, nullptr);
    EXPECT_LT(banner->image()->fade.at(game.tree().time()), 0.1f) << "all but faded";
    game.seconds(0.1);
    EXPECT_EQ(game.player()->child("LevelUpText"), nullptr);
    // Compared with a tolerance because fifty float steps need not land exactly on zero. The cover
    // stays active afterwards and is merely transparent.
    EXPECT_NEAR(cover->color.a, 0.0f, 1e-5);
    EXPECT_TRUE(game.node("Player/Cover")->activeSelf());
}

}  // namespace
}  // namespace mh::test
