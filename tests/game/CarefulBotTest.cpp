#include "FightFixture.h"

#include "sim/Bot.h"
#include "sim/BotInput.h"
#include "sim/GameView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace mh::test {
namespace {

// Mid-run, a hand of nothing but Poison Stabs against one foe: the careful player poisons any foe
// but the one that heals from poison.
TEST(CarefulBot, NeverPoisonsSlertchButPoisonsAnyOtherFoe)
{
    struct Case {
        const char* foe;
        bool poisons;
    };
    const Case cases[] = {{"Cards/Bosses/Slertch", false}, {"Cards/Enemies/Troll", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.foe);
        Fight game;
        game.begin({"Slime"});
        for (Node* enemy : Fight::living(game.row())) game.tree().destroy(enemy);
        game.session->templates().instantiate(c.foe, game.row());
        for (std::size_t slot = 0; slot < 5; ++slot) game.give(slot, "PoisonStab");
        game.attack().Bolts = 0;  // the turn is the card's or the wait's alone

        sim::GameView view(game.tree());
        sim::BotInput input(game.tree());
        auto bot = sim::makeBot("careful");
        for (int frame = 0; frame < 600 && game.fm().CurrentTurn == "Player"; ++frame) {
            bot->act(view, input);
            game.frames(1);
        }
        ASSERT_NE(game.fm().CurrentTurn, "Player") << "the bot took its turn";
        const bool poisoned = std::any_of(game.feed.begin(), game.feed.end(), [](const std::string& line) {
            return line.find("Poison Stab") != std::string::npos;
        });
        EXPECT_EQ(poisoned, c.poisons);
    }
}

}  // namespace
}  // namespace mh::test
