#include "FightFixture.h"

#include "platform/Preferences.h"

#include <unistd.h>

#include <filesystem>

namespace mh::test {
namespace {

struct Span {
    float x0, x1;
};

// Where each card of a row of n stands: the first to act in the middle of a row of three.
TEST(Deal, PlacesEveryRowSize)
{
    const std::vector<std::vector<Span>> rows = {
        {{0.35f, 0.65f}},
        {{0.17f, 0.47f}, {0.53f, 0.83f}},
        {{0.36f, 0.64f}, {0.04f, 0.32f}, {0.68f, 0.96f}},
        {{0.025f, 0.225f}, {0.275f, 0.475f}, {0.525f, 0.725f}, {0.775f, 0.975f}},
    };
    for (std::size_t n = 1; n <= 4; ++n) {
        Fight game;
        game.begin({"HugeRat"});
        game.stats().FloorCount = n < 4 ? 0 : 40;  // only deep floors deal four
        game.fm().CurrentTurn = "None";
        game.frames(1);
        game.random().pushInt(n < 4 ? static_cast<int>(n) : 1);
        if (n == 4) game.random().pushInt(4);
        for (std::size_t i = 0; i < n; ++i) game.random().pushInt(drawFor("Slime"));
        game.seconds(2.1);
        auto cards = Fight::living(game.row());
        ASSERT_EQ(cards.size(), n);
        for (std::size_t i = 0; i < n; ++i) {
            const RectLayout& r = cards[i]->rect;
            EXPECT_FLOAT_EQ(r.anchorMin.x, rows[n - 1][i].x0) << n << " " << i;
            EXPECT_FLOAT_EQ(r.anchorMax.x, rows[n - 1][i].x1) << n << " " << i;
            EXPECT_FLOAT_EQ(r.anchorMin.y, 0.4f);
            EXPECT_FLOAT_EQ(r.anchorMax.y, 0.6f);
            EXPECT_EQ(r.offsetMin, (Vec2{0, 0}));
        }
    }
}

struct FloorCase {
    int floor;  // the floor being dealt
    bool shop;
    bool boss;
};

class Floors : public ::testing::TestWithParam<FloorCase> {};

TEST_P(Floors, ShopAndBossComeWhereTheyShould)
{
    const FloorCase& c = GetParam();
    Fight game;
    game.begin({"HugeRat"});
    game.stats().FloorCount = c.floor - 1;
    game.stats().Willpower = 45;
    game.stats().OnFire = 3;
    game.stats().Poisoned = 2;
    game.fm().CurrentTurn = "None";
    game.frames(1);
    EXPECT_EQ(game.stats().FloorCount, c.floor);
    EXPECT_EQ(game.prefs().getInt("BETA_Highscore"), c.floor);
    game.seconds(1.05);
    EXPECT_EQ(Fight::living(game.row()).size(), 0u) << "the old row is cleared";
    EXPECT_EQ((std::vector<int>{game.stats().Willpower, game.stats().OnFire, game.stats().Poisoned}),
              (std::vector<int>{50, 0, 0}));

    if (c.shop) {
        EXPECT_EQ(game.feed, (std::vector<std::string>{"You find yourself in a well lit area with a shopkeeper!"}));
        game.seconds(1.9);
        EXPECT_FALSE(game.node("Shop")->activeSelf());
        game.seconds(0.2);
        EXPECT_TRUE(game.node("Shop")->activeSelf());
        game.seconds(3);
        EXPECT_EQ(Fight::living(game.row()).size(), 0u) << "nothing is dealt while the shop is open";
        game.node("Shop")->setActive(false);
        game.feed.clear();
    }
    game.random().pushInt(c.floor > 39 ? 1 : 2);
    if (c.floor > 39) game.random().pushInt(2);  // deep floors draw again, from two to four
    game.random().pushInt(drawFor("Zombie"));
    game.random().pushInt(drawFor("Ghost"));
    game.seconds(1.1);
    std::vector<std::string> kinds;
    for (Node* card : Fight::living(game.row())) kinds.push_back(card->name());
    if (c.boss) {
        EXPECT_EQ(game.feed, (std::vector<std::string>{"Something is coming..!"}));
        EXPECT_EQ(kinds, (std::vector<std::string>{"Slertch"}));
        const RectLayout& r = game.enemyNode(0)->rect;
        EXPECT_EQ(r.anchorMin, (Vec2{0.35f, 0.4f}));
        EXPECT_EQ(r.anchorMax, (Vec2{0.65f, 0.7f}));
    } else {
        EXPECT_EQ(game.feed, (std::vector<std::string>{"Spawning new dungeon..."}));
        EXPECT_EQ(kinds, (std::vector<std::string>{"Zombie", "Ghost"}));
    }
    EXPECT_EQ(game.fm().CurrentTurn, "Player");
    EXPECT_FALSE(game.fm().Spawning);
    EXPECT_EQ(game.prefs().getInt("BETA_TotalCrossbowHighscore"), 2);
}

INSTANTIATE_TEST_SUITE_P(Table, Floors,
                         ::testing::Values(FloorCase{1, false, false}, FloorCase{10, true, false},
                                           FloorCase{19, false, true}, FloorCase{20, true, false},
                                           FloorCase{39, false, true}, FloorCase{40, true, false}),
                         [](const auto& i) { return "Floor" + std::to_string(i.param.floor); });

TEST(Deal, MissingEnemyTemplateLeavesTheFloorPlayable)
{
    // A copy of the assets without the Slime, so the tests running beside this one keep theirs.
    std::filesystem::path assets =
        std::filesystem::temp_directory_path() / ("murkhollow-no-slime-" + std::to_string(::getpid()));
    std::filesystem::remove_all(assets);
    std::filesystem::copy(MURKHOLLOW_ASSETS, assets, std::filesystem::copy_options::recursive);
    std::filesystem::remove(assets / "templates/Cards/Enemies/Slime.json");

    SessionConfig config;
    config.assets = assets;
    auto random = std::make_unique<ScriptedRandom>(3);
    ScriptedRandom& draws = *random;
    config.random = std::move(random);
    GameSession session(std::move(config));
    session.tree().setRethrowErrors(true);
    session.start("Game");
    session.frame(Headless::kFrame);
    draws.pushInt(2);
    draws.pushInt(drawFor("Slime"));
    draws.pushInt(drawFor("Troll"));
    testing::internal::CaptureStderr();
    for (int i = 0; i < 130; ++i) session.frame(Headless::kFrame);
    std::string err = testing::internal::GetCapturedStderr();
    std::filesystem::remove_all(assets);

    EXPECT_NE(err.find("the floor is dealt without it"), std::string::npos) << err;
    Node* player = session.tree().findWithTag("Player");
    auto cards = Fight::living(player->child("Enemies"));
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->name(), "Troll");
    EXPECT_FALSE(player->get<FightManager>()->Spawning);
    EXPECT_EQ(player->get<FightManager>()->CurrentTurn, "Player");
}

}  // namespace
}  // namespace mh::test
