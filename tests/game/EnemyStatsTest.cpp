#include "FightFixture.h"
#include "draw/Palette.h"

#include "scene/Templates.h"

namespace mh::test {
namespace {

// The volume counts only when hurtSound is set; the killing blows leave it at 0.
struct Blow {
    int health, amount;
    bool hurtSound;
    float volume;
};

// Covers two blows survived, one that takes exactly the last point and one that goes beyond it.
// Health is not held at zero: 4 minus 9 leaves -5.
TEST(EnemyCard, TakeDamagePlaysTheHurtSoundOnlyWhenItSurvives)
{
    for (const Blow& c :
         {Blow{4, 3, true, 0.1f}, Blow{30, 12, true, 1.1f}, Blow{4, 4, false, 0}, Blow{4, 9, false, 0}}) {
        Fight game;
        game.begin({"Slime"});
        game.enemy(0).Health = c.health;
        // Drops what the opening of the fight played, so entry 0 is this blow's sound.
        game.audio().played.clear();
        // Pitch is drawn in hundredths, so 100 plays at 1.0. A killing blow plays nothing and
        // leaves this draw unused.
        game.random().pushInt(100);
        game.enemy(0).TakeDamage(c.amount);
        EXPECT_EQ(game.enemy(0).Health, c.health - c.amount);
        ASSERT_EQ(game.audio().played.size(), c.hurtSound ? 1u : 0u);
        if (c.hurtSound) {
            EXPECT_EQ(game.audio().played[0].clip, "EnemyHurt");
            EXPECT_FLOAT_EQ(game.audio().played[0].volume, c.volume);
            EXPECT_FLOAT_EQ(game.audio().played[0].pitch, 1.0f);
        }
    }
}

TEST(EnemyCard, DiesOnceWithSoundLineAndRemoval)
{
    // Overkill leaves health below zero, so death has to trigger at -5 as well as at exactly 0.
    for (int health : {0, -5}) {
        Fight game;
        game.begin({"Skeleton", "Slime"});
        // A NodeRef turns false once its node is removed, which a raw pointer could not show.
        NodeRef skeleton = game.enemyNode(0);
        skeleton->get<EnemyStats>()->Health = health;
        game.audio().played.clear();
        game.random().pushInt(75);
        game.frames(1);
        EXPECT_FALSE(skeleton) << "removed at the end of the frame it died in";
        // Extra frames give a second death the chance to show up as another sound or feed line.
        game.frames(3);
        ASSERT_EQ(game.audio().played.size(), 1u);
        EXPECT_EQ(game.audio().played[0].clip, "EnemyDied");
        EXPECT_FLOAT_EQ(game.audio().played[0].pitch, 0.75f);
        EXPECT_EQ(game.feed, (std::vector<std::string>{"Skeleton has died!"}));
        // Stops here if the row is wrong, since the next line reads the card that moved up to
        // index 0.
        ASSERT_EQ(Fight::living(game.row()).size(), 1u);
        EXPECT_EQ(game.enemyNode(0)->name(), "Slime");
    }
}

// Tapping another card moves the target, and tapping the current target clears it. Only the first
// depends on whose turn it is.
TEST(EnemyCard, TapsTargetOnlyInThePlayersTurnButAlwaysClear)
{
    Fight game;
    game.begin({"Slime", "Slime"});
    Node* first = game.enemyNode(0);
    Node* second = game.enemyNode(1);
    game.tap(first);
    EXPECT_EQ(game.attack().Target, first);
    game.tap(second);
    EXPECT_EQ(game.attack().Target, second);

    game.fm().CurrentTurn = "Enemy1";
    game.fm().TurnInPlay = true;  // keeps the controller from dispatching
    game.tap(first);
    EXPECT_EQ(game.attack().Target, second) << "another card cannot be targeted outside the player's turn";
    game.tap(second);
    EXPECT_FALSE(game.attack().Target) << "the target can always be cleared";
}

TEST(EnemyCard, FaceShowsHealthStatusAndTarget)
{
    Fight game;
    game.begin({"Slime"});
    Node* slime = game.enemyNode(0);
    EnemyStats& s = game.enemy(0);
    s.Health = 7;
    s.MaxHealth = 10;
    s.OnFire = 10;
    s.Poisoned = 0;
    game.frames(1);
    EXPECT_EQ(slime->child("Health")->text()->text, "7/10 HP");
    EXPECT_FLOAT_EQ(slime->child("Fire")->image()->color.a, 2.0f);
    EXPECT_FLOAT_EQ(slime->child("Poison")->image()->color.a, 0.0f);
    EXPECT_EQ(slime->image()->color, palette::Plain);
    EXPECT_FLOAT_EQ(slime->child("Targeted")->image()->color.a, 0.0f);

    s.MaxHealth = 0;
    s.Health = 5;
    game.attack().Target = slime;
    game.frames(1);
    EXPECT_EQ(slime->child("Health")->text()->text, "5 HP");
    EXPECT_EQ(slime->image()->color, palette::Hover);
    EXPECT_FLOAT_EQ(slime->child("Targeted")->image()->color.a, 1.0f);
    EXPECT_EQ(game.player()->rect.scale, (Vec3{1, 1, 1})) << "the player node (and the HUD with it) is never scaled";

    s.Boss = true;
    game.frames(1);
    EXPECT_EQ(slime->image()->color, palette::Blight);
}

// Despite the name, an argument of 1 shrinks the card to 0.8 and -1 swells it to 1.2. Both are
// back at 1 after eleven frames.
TEST(EnemyCard, GrowThisReturnsToTheScaleItStartedFrom)
{
    Fight game;
    game.begin({"Slime"});
    Node* slime = game.enemyNode(0);
    // The second pass starts from the scale the first one left, so drift from an incomplete return
    // would carry into it.
    for (int negative : {1, -1}) {
        game.attack().startSequence(EnemyStats::GrowThis(slime, negative));
        game.frames(5);  // the opening wait, then one step a frame
        EXPECT_NEAR(slime->rect.scale.x, 1.0f - 0.2f * static_cast<float>(negative), 1e-5);
        game.frames(6);
        EXPECT_NEAR(slime->rect.scale.x, 1.0f, 1e-5);
        EXPECT_NEAR(slime->rect.scale.y, 1.0f, 1e-5);
        EXPECT_FLOAT_EQ(slime->rect.scale.z, 1.0f);
    }
    // A card removed halfway leaves the effect to end quietly.
    game.attack().startSequence(EnemyStats::GrowThis(slime, 1));
    // The sequence was started on the attack component, not on the card, so it is still there
    // after the card goes and must cope with a missing node.
    game.tree().destroy(slime);
    // One frame more than the full effect took above, so every remaining step gets its chance to
    // run.
    game.frames(12);
    EXPECT_EQ(Fight::living(game.row()).size(), 0u);
}

// Every kind's template: the name on the card is the resource name, and the parts the code needs.
TEST(EnemyTemplates, EveryKindIsComplete)
{
    Fight game;
    for (std::string path :
         {"Cards/Enemies/Slime", "Cards/Enemies/Skeleton", "Cards/Enemies/Sucker", "Cards/Enemies/Assassin",
          "Cards/Enemies/Troll", "Cards/Enemies/Fireling", "Cards/Enemies/Zombie", "Cards/Enemies/Ghost",
          "Cards/Enemies/HugeRat", "Cards/Bosses/Slertch"}) {
        auto card = game.session->templates().instantiate(path);
        // The part after the last slash: "Cards/Bosses/Slertch" gives "Slertch", which must match
        // both the node's name and the printed one.
        std::string kind = path.substr(path.rfind('/') + 1);
        EXPECT_EQ(card->name(), kind);
        // Ends the test on a missing component, because the following checks dereference it.
        ASSERT_NE(card->get<EnemyStats>(), nullptr) << path;
        EXPECT_GT(card->get<EnemyStats>()->Health, 0) << path;
        EXPECT_TRUE(card->button() && card->image() && card->audio()) << path;
        EXPECT_EQ(card->child("CardName")->text()->text, kind);
        EXPECT_TRUE(card->child("Health")->text() && card->child("Health")->audio()) << path;
        EXPECT_TRUE(card->child("Fire")->image() && card->child("Poison")->image()) << path;
        EXPECT_EQ(card->get<EnemyStats>()->Boss, kind == "Slertch");
    }
}

}  // namespace
}  // namespace mh::test
