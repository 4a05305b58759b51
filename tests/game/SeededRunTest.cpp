#include "FightFixture.h"

#include "run/PathwayScript.h"

#include <algorithm>
#include <string>
#include <vector>

namespace mh::test {
namespace {

// Plays the real game scene the way a person does, by pressing buttons only: shoots while it has
// shots, plays an affordable card on the weakest enemy, waits when it cannot, leaves the shop,
// closes adverts and takes the easiest door. It reads the game's numbers but never writes them.
class Bot {
public:
    explicit Bot(Fight& game) : game_(game) {}

    bool fighting = true;  // false: only wait, and let the enemies win

    // One decision, then the frames it takes to show its effect.
    void step()
    {
        if (Node* advert = game_.root()->child("Advertisement")) return game_.tap(advert->child("Close"));
        if (game_.node("Shop")->activeSelf()) return game_.tap("Shop/MiniInventory/Leave");
        const std::string& turn = game_.fm().CurrentTurn;
        if (turn == "ChoosingMap" && game_.node("Map")->activeSelf()) return chooseDoor();
        if (turn != "Player" || game_.fm().Spawning) return game_.frames(1);

        std::vector<Node*> foes = Fight::living(game_.row());
        if (foes.empty() || !fighting) return waitTurn();
        // A frame passes between the two presses; the target may be gone by then.
        NodeRef weakest = *std::min_element(foes.begin(), foes.end(), [](Node* a, Node* b) {
            return a->get<EnemyStats>()->Health < b->get<EnemyStats>()->Health;
        });
        if (game_.attack().BoltsShoot > 0 && game_.attack().Bolts > 0) {
            game_.tap("Player/HUD/Crossbow");
            if (weakest) game_.tap(weakest.get());
            return;
        }
        if (Node* card = pickCard()) {
            game_.tap(card);
            if (weakest) game_.tap(weakest.get());
            return game_.frames(1);
        }
        waitTurn();
    }

private:
    void waitTurn()
    {
        game_.tap("Player/HUD/Willpower/Card");
        game_.frames(1);
    }

    void chooseDoor()
    {
        game_.frames(1);  // the doors roll their difficulty when they first show
        Node* easiest = nullptr;
        for (Node* door : Fight::living(game_.node("Map"))) {
            auto* path = door->get<PathwayScript>();
            if (path && (!easiest || path->Difficulty < easiest->get<PathwayScript>()->Difficulty)) easiest = door;
        }
        if (easiest) game_.tap(easiest);
    }

    // Heals when low, shields when bare, else the dearest blow it can pay for.
    Node* pickCard()
    {
        PlayerStats& me = game_.stats();
        Node* best = nullptr;
        int bestCost = -1;
        for (Node* card : Fight::living(game_.hand())) {
            auto* use = card->get<UseActionCard>();
            if (!use || use->Willpower > me.Willpower) continue;
            const std::string& name = card->name();
            if (name == "Heal" && me.Health <= me.MaxHealth / 2) return card;
            if (name == "Defend" && me.Shield == 0 && me.MaxShield > 0) return card;
            if (name == "Heal" || name == "Defend") continue;
            if (use->Willpower > bestCost) {
                best = card;
                bestCost = use->Willpower;
            }
        }
        return best;
    }

    Fight& game_;
};

TEST(SeededRun, DescendsNineFloorsThenDiesAndStartsOver)
{
    Fight game;
    game.frames(1);
    Bot bot(game);
    int deepest = game.stats().FloorCount;
    for (int step = 0; step < 200000 && deepest < 9; ++step) {
        bot.step();
        deepest = std::max(deepest, game.stats().FloorCount);
    }
    ASSERT_GE(deepest, 9) << "stuck in " << game.fm().CurrentTurn << " on floor " << game.stats().FloorCount;

    auto any = [&game](auto match) { return std::any_of(game.feed.begin(), game.feed.end(), match); };
    EXPECT_TRUE(any([](const std::string& l) { return l == "Spawning new dungeon..."; }));
    EXPECT_TRUE(any([](const std::string& l) { return l.ends_with(" has died!"); }));
    EXPECT_TRUE(any([](const std::string& l) { return l.starts_with("You've waited and regained "); }));
    EXPECT_GE(game.prefs().getInt("BETA_Highscore"), 9);

    // Now it only waits until the enemies win; the frame after that starts the run over.
    bot.fighting = false;
    const int floorAtDeath = game.stats().FloorCount;
    for (int step = 0; step < 200000 && game.stats().FloorCount >= floorAtDeath; ++step) bot.step();
    PlayerStats& s = game.stats();
    ASSERT_LT(s.FloorCount, floorAtDeath) << "the bot never died";
    EXPECT_EQ((std::vector<int>{s.FloorCount, s.Health, s.MaxHealth, s.MaxWillpower, s.Level, s.Shield}),
              (std::vector<int>{1, 10, 10, 20, 1, 2}));
    EXPECT_FLOAT_EQ(s.Experience, 0);
    EXPECT_EQ(game.fm().CurrentTurn, "Player");
    EXPECT_GE(game.prefs().getInt("BETA_Highscore"), 9) << "a death keeps the highscore";

    // The new run's first floor is dealt and the death advert shows once it is ready.
    bot.fighting = true;
    for (int i = 0; i < 300 && Fight::living(game.row()).empty(); ++i) game.frames(1);
    EXPECT_FALSE(Fight::living(game.row()).empty());
    EXPECT_EQ(game.session->ads().lastShown(), "OnDeathAdvertisement");
}

}  // namespace
}  // namespace mh::test
