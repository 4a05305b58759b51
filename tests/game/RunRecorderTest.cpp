#include "game/FightFixture.h"

#include "sim/GameView.h"
#include "sim/RunRecorder.h"

#include <gtest/gtest.h>

namespace mh::test {
namespace {

// A death on floor 1 deals floor 1 again within the same frame, so the floor count never goes
// back; the recorder still sees the death, and by what.
TEST(RunRecorder, SeesADeathOnFloorOneThatDealsFloorOneAgain)
{
    Fight game;
    game.begin({"HugeRat"});
    game.stats().FloorCount = 1;
    sim::GameView view(game.tree());
    sim::RunRecorder recorder(1);
    ASSERT_FALSE(recorder.afterFrame(view));
    ASSERT_EQ(recorder.floor(), 1);

    game.stats().Health = 1;
    game.stats().Shield = 0;
    game.stats().Poisoned = 3;
    game.random().pushInt(3);  // will regained
    game.tap("Player/HUD/Willpower/Card");
    game.session->services().feedLog = [&recorder](const std::string& line) { recorder.feedLine(line); };
    bool died = false;
    for (int i = 0; i < 300 && !died; ++i) {
        game.frames(1);
        died = recorder.afterFrame(view);
    }
    ASSERT_TRUE(died);
    EXPECT_EQ(game.stats().FloorCount, 1) << "the new run's first floor";
    EXPECT_EQ(recorder.finish(view, 0).killer, "Poison");
}

}  // namespace
}  // namespace mh::test
