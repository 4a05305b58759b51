/*
 * Feeds short play scripts to parseScript as plain text and checks the steps it returns or the
 * ScriptError it throws. One test reads a script holding each step kind it expects and compares
 * kinds, arguments and line numbers. The other puts one malformed step at a time behind a good one
 * and requires an error that points at it.
 */
#include "app/Script.h"

#include <gtest/gtest.h>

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
    const char* bad[] = {"wait", "wait -1", "wait soon",     "wait 1e9", "wait nan",   "frames 2.5", "frames -1",
                         "tap",  "key",     "key Page Down", "key Q;rm", "screenshot", "jump 3"};
    for (const char* step : bad) {
        try {
            parseScript(std::string("frames 1\n") + step + "\n", "play.txt");
            ADD_FAILURE() << "accepted: " << step;
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("play.txt:2: ", 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace mh
