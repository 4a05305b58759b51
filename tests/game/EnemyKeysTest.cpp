/*
 * Saves a fight with a chosen row of enemies, opens a second fight on the same store and checks
 * which enemy the keys Q, W, E and R mark there. Keys go by where the cards stand from left to
 * right, while a case lists them in the order they were made; the two differ for a row of three.
 */
#include "FightFixture.h"

#include "app/KeyMap.h"
#include "state/SaveScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mh::test {
namespace {

// The enemy a key marks, by its kind's name; "-" where the key marks none.
std::string markedBy(Fight& game, const char* key)
{
    Node* target = resolveKey(*game.root(), key).target;
    const auto* enemy = target ? target->get<EnemyStats>() : nullptr;
    return enemy ? enemy->displayName() : "-";
}

// A launch in the middle of a run: the row as saved, placed as the deal places it.
TEST(EnemyKeys, QWERMarkTheEnemiesFromTheLeftAsDrawnForEveryRowAndAfterDeaths)
{
    struct Case {
        const char* name;
        std::vector<std::string> row;  // in the order the cards were made
        // Indexes in the order made, not as drawn: in the row of three, 1 is the Ghost on the
        // left, and its death leaves Slime and Troll for Q and W.
        std::vector<std::size_t> dead;
        std::vector<std::string> marked;  // by Q, W, E and R
    };
    const Case cases[] = {
        {"one", {"Slime"}, {}, {"Slime", "-", "-", "-"}},
        {"two", {"Slime", "Ghost"}, {}, {"Slime", "Ghost", "-", "-"}},
        {"three, the first made in the middle", {"Slime", "Ghost", "Troll"}, {}, {"Ghost", "Slime", "Troll", "-"}},
        {"four", {"Slime", "Ghost", "Troll", "Zombie"}, {}, {"Slime", "Ghost", "Troll", "Zombie"}},
        {"two after the left one died", {"Slime", "Ghost"}, {0}, {"Ghost", "-", "-", "-"}},
        {"three after the left one died", {"Slime", "Ghost", "Troll"}, {1}, {"Slime", "Troll", "-", "-"}},
        {"three after the middle one died", {"Slime", "Ghost", "Troll"}, {0}, {"Ghost", "Troll", "-", "-"}},
        {"three with only the right one left", {"Slime", "Ghost", "Troll"}, {0, 1}, {"Troll", "-", "-", "-"}},
        {"four after the second died", {"Slime", "Ghost", "Troll", "Zombie"}, {1}, {"Slime", "Troll", "Zombie", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fight earlier;
        earlier.begin({"Slime"});
        // The begun fight brings its own Slime, which has to go so that the saved row holds just
        // the case's enemies.
        for (Node* enemy : Fight::living(earlier.row())) earlier.tree().destroy(enemy);
        for (const auto& kind : c.row) earlier.session->templates().instantiate("Cards/Enemies/" + kind, earlier.row());
        earlier.frames(1);
        SaveScript::SaveGame(&earlier.tree());

        Fight game(sameStore(earlier.prefs()));
        game.seconds(1.1);
        ASSERT_EQ(Fight::living(game.row()).size(), c.row.size());
        // Listed once before the deaths, so with {0, 1} the second index still means the Ghost.
        std::vector<Node*> row = Fight::living(game.row());
        for (std::size_t i : c.dead) row.at(i)->get<EnemyStats>()->Health = 0;
        game.frames(2);
        ASSERT_EQ(game.fm().CurrentTurn, "Player");

        std::vector<std::string> marked;
        for (const char* key : {"Q", "W", "E", "R"}) marked.push_back(markedBy(game, key));
        EXPECT_EQ(marked, c.marked);
    }
}

}  // namespace
}  // namespace mh::test
