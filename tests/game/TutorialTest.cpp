/*
 * Plays the tutorial tap by tap and checks what it shows at each stage. The table returned by
 * script() is what the tests share: the beat at index i is the action taken at stage i, and holds
 * what must be on display at stage i + 1. The fixture starts the scene, lets the opening fade
 * finish and walks that table with play() and playUntil(), so a test can jump to the stage it is
 * about and then tap by hand. The last test does without the fixture, as it has to tap while the
 * opening fade is still running.
 */
#include "draw/Palette.h"
#include "frontend/Tutorial.h"
#include "support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mh {
namespace {

// The parentheses matter: with braces this would be a string of two characters, not ten blanks.
const std::string kBlanks(10, ' ');
// The label is one string with the padding inside, so hp("2/10") is "2/10", ten blanks, then "HP";
// the comparisons are exact.
std::string hp(const char* value) { return value + kBlanks + "HP"; }
std::string will(const char* value) { return value + kBlanks + "Will"; }

// One beat of the script: a tap on the screen (press empty) or a press on a card, and what the
// scene shows once the fade it starts is over.
struct Beat {
    const char* press;
    // The stage reached by this beat, not the one it is played at.
    int stage;
    const char* text;
    std::string health;
    std::string willpower;
    // False at stages 5, 9, 12 and 15, where the scene waits for a card instead of a tap on the
    // screen.
    bool screenShown;
};

const char* const kSlash = "HUD/ActionCards/Slash";
const char* const kDefend = "HUD/ActionCards/Defend";
const char* const kBash = "HUD/ActionCards/Bash";
const char* const kWillCard = "HUD/WillpowerCard";

const std::vector<Beat>& script()
{
    // Order is the contract here: a beat added or removed shifts the index of those after it, and
    // playUntil() and the tests that index by stage depend on it. Stages 5, 9, 12 and 15 repeat
    // the text and numbers of the stage before, because the tap leading there only fades the
    // message out.
    static const std::vector<Beat> beats = {
        {"", 1, "Welcome to Murkhollow!", hp("10/10"), will("3/50"), true},
        {"", 2,
         "In this game, you fight monsters of random difficulty and try to pass through as manny floors as possible!",
         hp("10/10"), will("3/50"), true},
        {"", 3, "Let's learn how to play with a simple slime!", hp("10/10"), will("3/50"), true},
        {"", 4, "Start off by hitting it with a slash!", hp("10/10"), will("3/50"), true},
        {"", 5, "Start off by hitting it with a slash!", hp("10/10"), will("3/50"), false},
        {kSlash, 6,
         "Good! Usually with most basic damage cards, you would have to click on an enemy as well in order to attack. "
         "We'll turn that off for this tutorial.",
         hp("2/10"), will("0/50"), true},
        {"", 7, "Slash was fairly effective against the enemy, but now we have no more will and can't attack!",
         hp("2/10"), will("0/50"), true},
        {"", 8,
         "The enemy had their turn and attacked, but we have to wait to gain more will. Do so by clicking on the 'Will "
         "Power' card (bottom right).",
         hp("2/10"), will("0/50"), true},
        {"", 9,
         "The enemy had their turn and attacked, but we have to wait to gain more will. Do so by clicking on the 'Will "
         "Power' card (bottom right).",
         hp("2/10"), will("0/50"), false},
        {kWillCard, 10, "Great, now we have some will! But the enemy is going to attack again!", hp("2/10"),
         will("3/50"), true},
        {"", 11,
         "We're going to perish soon! Quick, let's use the 'Defend' card to shield up! Shielding up will reduce "
         "incoming damage, but using it multiple times only increases the durability.",
         hp("1/10"), will("3/50"), true},
        {"", 12,
         "We're going to perish soon! Quick, let's use the 'Defend' card to shield up! Shielding up will reduce "
         "incoming damage, but using it multiple times only increases the durability.",
         hp("1/10"), will("3/50"), false},
        {kDefend, 13,
         "Shielding up has granted us the ability to deflect all of the slime's attacks, but it's both wasted a turn "
         "and will power. Some enemies can attack through the shield, break the shield, or do both!",
         hp("1/10"), will("1/50"), true},
        {"", 14, "Let's finish this fight with a 'Bash'!", hp("1/10"), will("1/50"), true},
        {"", 15, "Let's finish this fight with a 'Bash'!", hp("1/10"), will("1/50"), false},
        {kBash, 16, "Hurray! You won!", hp("1/10"), will("0/50"), true},
        {"", 17,
         "In the real game, there's a lot more effects, cards, and enemies. It can be a much more challenging "
         "experience!",
         hp("1/10"), will("0/50"), true},
        {"", 18,
         "For the most part, that's the basics of the game. The most notable differences are you have 5 cards "
         "instead of 3, and more shield durability.",
         hp("1/10"), will("0/50"), true},
        {"", 19,
         "One last thing, make sure you check what a card CAN do first! Stronger cards have higher risk of low damage "
         "output, and they cost more will.",
         hp("1/10"), will("0/50"), true},
        {"", 20, "Good luck, the best way to learn is to get out there and play!", hp("1/10"), will("0/50"), true},
    };
    return beats;
}

constexpr int kFadeFrames = 30;  // 25 steps of at least a frame each, and a margin

struct TutorialScene : ::testing::Test {
    test::Headless h;

    void SetUp() override
    {
        h.start("Tutorial");
        h.frames(kFadeFrames);
    }
    // Looked up anew on each call and dereferenced at once, so it is for use only while the
    // Tutorial scene is loaded; after the tap that leads to the title, the tests ask the tree and
    // the root instead.
    Tutorial& tutorial() { return *h.root()->get<Tutorial>(); }
    Node* screen() { return h.node("Screen"); }
    std::string screenText() { return h.node("Screen/Text")->text()->text; }
    std::string health() { return h.node("HealthBar/Health")->text()->text; }
    std::string willpower() { return h.node("HUD/WillpowerCard/Willpower")->text()->text; }

    // An empty press means the screen itself. The frames that follow let the fade end, so the
    // caller sees the settled alpha and active state.
    void play(const Beat& beat)
    {
        h.tap(*beat.press ? beat.press : "Screen");
        h.frames(kFadeFrames);
    }
    // Does nothing if the stage is already reached, and cannot go back. From stage 5,
    // playUntil(12) plays the beats at indexes 5 to 11, card presses included. The loop ends only
    // through Stage, so it relies on each beat raising it.
    void playUntil(int stage)
    {
        // The beat at index i is the one the script waits for at stage i.
        while (tutorial().Stage < stage) play(script().at(static_cast<std::size_t>(tutorial().Stage)));
    }
};

TEST_F(TutorialScene, PlaysFromTheFirstTapToTheTitle)
{
    EXPECT_EQ(tutorial().Stage, 0);
    EXPECT_TRUE(screen()->activeSelf());
    EXPECT_EQ(screenText(), "Tap or press Enter to begin.");
    EXPECT_NEAR(screen()->image()->color.a, 0.7f, 1e-4);
    EXPECT_NEAR(h.node("Screen/Text")->text()->color.a, 1.0f, 1e-4);

    for (const Beat& beat : script()) {
        SCOPED_TRACE(testing::Message() << "towards stage " << beat.stage);
        play(beat);
        EXPECT_EQ(tutorial().Stage, beat.stage);
        EXPECT_EQ(screenText(), beat.text);
        EXPECT_EQ(health(), beat.health);
        EXPECT_EQ(willpower(), beat.willpower);
        EXPECT_EQ(screen()->activeSelf(), beat.screenShown);
        const float imageAlpha = beat.screenShown ? 0.7f : 0.0f;
        EXPECT_NEAR(screen()->image()->color.a, imageAlpha, 1e-4);
    }

    // The table ends at stage 20; this one tap more is what leaves the scene.
    h.tap("Screen");
    EXPECT_EQ(h.tree().sceneName(), "Title");
    EXPECT_NE(h.root()->behaviourByType("ManageTitleScreen"), nullptr);
}

TEST_F(TutorialScene, EachCardChangesTheFightAndIsUsedUp)
{
    struct Case {
        int waitingAt;
        const char* card;
    };
    playUntil(5);
    EXPECT_EQ(h.node("Enemies/Slime/Health")->text()->text, "3/3 HP");
    // The cards are tapped directly rather than through play(), so each must be gone without
    // waiting for the fade. findPath() is used because null is the expected answer here.
    for (const Case& c : {Case{5, kSlash}, Case{12, kDefend}, Case{15, kBash}}) {
        playUntil(c.waitingAt);
        ASSERT_EQ(tutorial().Stage, c.waitingAt);
        ASSERT_NE(findPath(h.root(), c.card), nullptr);
        h.tap(c.card);
        EXPECT_EQ(findPath(h.root(), c.card), nullptr) << c.card << " must be removed once used";
    }
    EXPECT_EQ(h.node("Enemies/Slime/Health")->text()->text, "1/3 HP");
    EXPECT_EQ(h.node("Enemies/Slime")->rect.eulerAngles(), (Vec3{90, 0, 0})) << "the beaten slime turns edge-on";
}

TEST_F(TutorialScene, TheCardAwaitedWearsItsFrameUntilItIsPressed)
{
    const char* const cards[] = {kSlash, kWillCard, kDefend, kBash};
    // Lists the cards whose hint is active, passing over those already removed. Comparing the
    // whole list with a single card catches a missing hint and a hint on the wrong card alike.
    auto framed = [&] {
        std::vector<std::string> shown;
        for (const char* card : cards)
            if (Node* n = findPath(h.root(), card); n && n->child("Hint")->activeSelf()) shown.push_back(card);
        return shown;
    };
    EXPECT_EQ(framed(), std::vector<std::string>{});
    for (const auto& [stage, card] : {std::pair{5, kSlash}, {9, kWillCard}, {12, kDefend}, {15, kBash}}) {
        playUntil(stage);
        EXPECT_EQ(framed(), std::vector<std::string>{card}) << "waiting at stage " << stage;
        h.tap(card);
        EXPECT_EQ(framed(), std::vector<std::string>{}) << "pressed at stage " << stage;
    }
}

// The tap that closes a message asking for a card must not leave that card looking chosen (the frame
// that marks a chosen target), as if the slime were to be tapped next: the card's hint comes only
// once the message has faded, and it is a badge of its own.
TEST_F(TutorialScene, TheTapThatClosesAMessageLeavesTheAwaitedCardUnmarkedUntilTheMessageHasFaded)
{
    // Each pair is the stage whose message asks for the card, one before the stage that waits for
    // it: the tap at 4 leads to 5, where Slash is awaited.
    for (const auto& [closing, card] : {std::pair{4, kSlash}, {8, kWillCard}, {11, kDefend}, {14, kBash}}) {
        SCOPED_TRACE(card);
        playUntil(closing);
        h.tap("Screen");  // the tap that closes the message
        Node* hint = findPath(h.root(), card)->child("Hint");
        EXPECT_FALSE(hint->activeSelf()) << "marked by the closing tap, under the fading message";
        h.frames(kFadeFrames);
        ASSERT_FALSE(screen()->activeSelf());
        EXPECT_TRUE(hint->activeSelf()) << "the message has faded";
        EXPECT_NE(hint->image()->sprite.str(), "Overlays/TargetFrame") << "the mark of a chosen target";
        // Presses the awaited card, so that the next pair can start from a stage past it. A card
        // may be removed by this, which is why the hint is looked up afresh in each round.
        play(script().at(static_cast<std::size_t>(tutorial().Stage)));
    }
}

TEST_F(TutorialScene, HealthTurnsOrangeWhenShieldedAndRedAgainAfter)
{
    // Stage 13 is reached by pressing Defend; the beat at index 13 is the plain screen tap to
    // stage 14, after which the colour must have changed.
    playUntil(13);
    EXPECT_EQ(h.node("HealthBar/Health")->text()->color, palette::Steel);
    play(script()[13]);
    EXPECT_EQ(h.node("HealthBar/Health")->text()->color, palette::Alarm);
}

TEST_F(TutorialScene, TapsWhileACardIsAwaitedChangeNothing)
{
    playUntil(4);
    h.tap("Screen");  // stage 4: the fade-out starts
    // Five frames are well short of the fade's 25 steps, so the screen is still active and can be
    // tapped, though Stage is already 5.
    h.frames(5);
    ASSERT_TRUE(screen()->activeSelf()) << "the fade-out is still running";
    h.tap("Screen");
    h.tap("Screen");
    EXPECT_EQ(tutorial().Stage, 5);
    EXPECT_EQ(screenText(), "Start off by hitting it with a slash!");
    h.frames(kFadeFrames);
    EXPECT_FALSE(screen()->activeSelf());
    EXPECT_NEAR(screen()->image()->color.a, 0.0f, 1e-4);
    EXPECT_NEAR(h.node("Screen/Text")->text()->color.a, 0.0f, 1e-4);

    // Cards that are not awaited yet are not bound.
    h.tap(kBash);
    h.tap(kWillCard);
    EXPECT_EQ(tutorial().Stage, 5);
    EXPECT_NE(findPath(h.root(), kBash), nullptr);
    EXPECT_EQ(willpower(), will("3/50"));
    EXPECT_FALSE(screen()->activeSelf());
}

TEST_F(TutorialScene, WillPowerCardOutOfTurnRewritesTheLabelsOnly)
{
    playUntil(13);
    ASSERT_EQ(willpower(), will("1/50"));
    const std::string text = screenText();
    // The card did nothing at stage 5, but once it has been awaited at stage 9 it stays bound.
    // Pressed here, it writes the numbers of stage 10 again, 2/10 and 3/50, over the 1/10 and 1/50
    // of stage 13, and leaves stage and message alone.
    h.tap(kWillCard);
    h.frames(kFadeFrames);
    EXPECT_EQ(tutorial().Stage, 13);
    EXPECT_EQ(health(), hp("2/10"));
    EXPECT_EQ(willpower(), will("3/50"));
    EXPECT_EQ(screenText(), text);
    EXPECT_NEAR(screen()->image()->color.a, 0.7f, 1e-4) << "no second fade-in on top of the shown screen";
}

TEST(TutorialOpening, FastTapsDuringTheFirstFadeLeaveTheScreenHiddenAndClear)
{
    test::Headless h;
    h.start("Tutorial");
    h.frames(1);
    // Five taps take the stage from 0 to 5, the first one that hides the screen. The fade-out is
    // thus asked for before the opening fade-in is over, and it must have the last word: screen
    // inactive, both alphas at 0.
    for (int tap = 0; tap < 5; ++tap) h.tap("Screen");
    Node* screen = h.node("Screen");
    ASSERT_TRUE(screen->activeSelf());
    h.frames(kFadeFrames + 5);
    EXPECT_EQ(h.root()->get<Tutorial>()->Stage, 5);
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_NEAR(screen->image()->color.a, 0.0f, 1e-4);
    EXPECT_NEAR(h.node("Screen/Text")->text()->color.a, 0.0f, 1e-4);
}

}  // namespace
}  // namespace mh
