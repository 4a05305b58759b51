#include "game/FightFixture.h"

#include "sim/GameView.h"
#include "sim/RunRecorder.h"

#include <gtest/gtest.h>

namespace mh::test {
namespace {

// A death on a run's first floor deals floor 0 again within the same frame, so the floor count
// never goes back; the recorder still sees the death, and by what, from the game's own record of
// the blow.
TEST(RunRecorder, SeesADeathOnTheFirstFloorThatDealsItAgain)
{
    struct Case {
        int poisoned;
        int slimeMove;  // 0: the Slime's turn never comes
        const char* killer;
    };
    for (const Case& c : {Case{3, 0, "Poison"}, Case{0, 1, "Slime"}}) {
        Fight game;
        game.begin({"Slime"});
        sim::GameView view(game.tree());
        sim::RunRecorder recorder(1);
        ASSERT_FALSE(recorder.afterFrame(view));
        ASSERT_EQ(recorder.floor(), 0);

        game.stats().Health = 1;
        game.stats().Shield = 0;
        game.stats().Poisoned = c.poisoned;
        game.random().pushInt(3);  // will regained
        if (c.slimeMove) game.random().pushInt(c.slimeMove);
        game.session->services().feedLog = [&recorder](const std::string& line) { recorder.feedLine(line); };
        game.tap("Player/HUD/Willpower/Card");
        bool died = false;
        for (int i = 0; i < 300 && !died; ++i) {
            game.frames(1);
            died = recorder.afterFrame(view);
        }
        ASSERT_TRUE(died) << c.killer;
        EXPECT_EQ(game.stats().FloorCount, 0) << "the new run's first floor";
        EXPECT_EQ(recorder.finish(view, 0).killer, c.killer);
    }
}

}  // namespace
}  // namespace mh::test
