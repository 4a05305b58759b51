/*
 * Takes the script language from text to effect: parseScript turns lines into steps or throws
 * ScriptError, and ScriptPlayer plays expect steps against a scene tree. The parser tests need no
 * tree and look at kinds, arguments and line numbers. The expect claims share one small tree, but
 * each gets a player of its own, so one failed claim cannot stop the next. Errors are matched by
 * their wording, so rewording a message breaks these tests.
 */
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "platform/Services.h"
#include "scene/Node.h"
#include "scene/SceneTree.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>

namespace mh {
namespace {

TEST(Script, ReadsEveryStepKindSkippingCommentsAndBlankLines)
{
    auto steps = parseScript("# the title, then a card\n"
                             "\n"
                             "wait 0.5\n"
                             "  frames 3   # settle\n"
                             "tap HUD/ActionCards/#2\n"
                             "enter HUD/Crossbow\n"
                             "exit HUD/Crossbow\n"
                             "key Q\n"
                             "screenshot fight.png\n",
                             "play.txt");
    // Fatal on a mismatch, because the indexing below would run past a shorter vector. Nine lines
    // go in; the comment and the blank one give no step.
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[0].kind, ScriptStep::Kind::Wait);
    EXPECT_DOUBLE_EQ(steps[0].seconds, 0.5);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[1].kind, ScriptStep::Kind::Frames);
    EXPECT_EQ(steps[1].frames, 3);
    EXPECT_EQ(steps[2].kind, ScriptStep::Kind::Tap);
    EXPECT_EQ(steps[2].argument, "HUD/ActionCards/#2") << "a '#' after '/' is a child index, not a comment";
    EXPECT_EQ(steps[3].kind, ScriptStep::Kind::Enter);
    EXPECT_EQ(steps[4].kind, ScriptStep::Kind::Exit);
    EXPECT_EQ(steps[5].kind, ScriptStep::Kind::Key);
    EXPECT_EQ(steps[5].argument, "Q");
    EXPECT_EQ(steps[6].kind, ScriptStep::Kind::Screenshot);
    EXPECT_EQ(steps[6].argument, "fight.png");
}

TEST(Script, ABadStepNamesTheFileAndLine)
{
    // Covers missing and malformed arguments, an unknown verb, and numbers that parse but are
    // refused, such as 1e9 seconds or 2.5 frames.
    const char* bad[] = {"wait", "wait -1", "wait soon",     "wait 1e9", "wait nan",   "frames 2.5", "frames -1",
                         "tap",  "key",     "key Page Down", "key Q;rm", "screenshot", "jump 3",
                         "expect",   "expect scene", "expect shown Map", "expect no text"};
    for (const char* step : bad) {
        try {
            parseScript(std::string("frames 1\n") + step + "\n", "play.txt");
            ADD_FAILURE() << "accepted: " << step;
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("play.txt:2: ", 0), 0u) << e.what();
        }
    }
}

// A map over a fight scene whose player is hidden, a label with nothing to say and a feed line faded out.
struct ExpectOnScreen : ::testing::Test {
    Services services;
    SceneTree tree{services};

    void SetUp() override
    {
        auto root = std::make_unique<Node>("Game");
        Node* player = root->addChild(std::make_unique<Node>("Player"));
        player->addChild(std::make_unique<Node>("Health"))->addText().text = "HP 7/20";
        // Health itself stays active, so the claims about it test that a hidden parent hides its
        // children.
        player->setActive(false);
        Node* map = root->addChild(std::make_unique<Node>("Map"));
        map->addChild(std::make_unique<Node>("Title"))->addText().text = "Floor 2";
        map->addChild(std::make_unique<Node>("Saying"))->addText();
        Text& gone = map->addChild(std::make_unique<Node>("Feed"))->addText();
        gone.text = "Slime has died!";
        // A fade of zero seconds is over at once: the node is active and its string still set, yet
        // nothing shows.
        gone.fade.fadeTo(0, {.now = 0, .seconds = 0});
        tree.setRoot(std::move(root));
        tree.setSceneName("Game");
    }

    // The message the step stops the run with; empty when the claim holds.
    std::string play(const std::string& step)
    {
        // Parsed outside the try, so a mistyped step fails the test instead of passing for a
        // broken claim.
        ScriptPlayer player(parseScript(step + "\n", "tour.txt"));
        try {
            player.beforeFrame(tree);
        } catch (const ScriptError& e) {
            return e.what();
        }
        return "";
    }
};

// A missing node counts as inactive, and text claims match part of a label: "Floor" is found in
// "Floor 2".
TEST_F(ExpectOnScreen, AClaimThatHoldsLetsTheScriptGoOnAndOneThatFailsStopsItSayingWhatIsThere)
{
    struct Case {
        const char* step;
        const char* broken;  // empty: the claim holds
    } cases[] = {
        {"expect scene Game", ""},
        {"expect scene Title", "expected scene Title, but the scene is 'Game'"},
        {"expect active Map", ""},
        {"expect active Map/Title", ""},
        {"expect active Player/Health", "expected active Player/Health, but 'Player/Health' is not active"},
        {"expect active Shop", "expected active Shop, but no node at path 'Shop'"},
        {"expect active Map/Saying", "expected active Map/Saying, but 'Map/Saying' shows no text"},
        {"expect active Map/Feed", "'Map/Feed' shows no text"},
        {"expect inactive Player", ""},
        {"expect inactive Shop", ""},
        {"expect inactive Map", "expected inactive Map, but 'Map' is active"},
        {"expect text Floor 2", ""},
        {"expect text Floor 3", "expected text Floor 3, but no text shows 'Floor 3'"},
        {"expect text HP 7/20", "no text shows 'HP 7/20'"},          // under the hidden player
        {"expect text has died", "no text shows 'has died'"},        // faded out
        {"expect no text has died", ""},
        {"expect no text Floor", "expected no text Floor, but a text shows 'Floor'"},
    };
    for (const Case& c : cases) {
        const std::string message = play(c.step);
        // Searching for an empty string always succeeds, so a claim that holds needs an exact
        // comparison.
        if (*c.broken == 0) {
            EXPECT_EQ(message, "") << c.step;
        } else {
            EXPECT_NE(message.find(c.broken), std::string::npos) << c.step << ": " << message;
            EXPECT_EQ(message.rfind("script line 1: ", 0), 0u) << message;
        }
    }
}

}  // namespace
}  // namespace mh
