/*
 * Runs the shopkeeper's behaviour with scripted random draws and reads the outcome from which
 * pictures are active and what the label says. A draw of 5 starts a talk and the next draw picks
 * the saying, while the draws of 1 used here keep the figure idle. Draws are used up in order, so
 * a test must queue them before it runs the frames that ask for them. The last test swaps the bare
 * tree for the whole game scene, to close the shop in the middle of a talk and open it again.
 */
#include "FightFixture.h"
#include "ambient/EybyAnimate.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "scene/SceneFile.h"
#include "scene/SceneTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mh {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The shopkeeper figure's pictures in a bare tree with scripted draws. "Eyby4" starts shown here (the
// game scene starts it hidden) so the tests see that only talking hides it.
struct Figure {
    // The order of these three matters: the tree is built on the services, and members are
    // destroyed in reverse, so the tree goes first while the services and the draws still exist.
    ScriptedRandom random{3};
    Services services;
    SceneTree tree{services};

    Figure()
    {
        services.random = &random;
        std::string pictures;
        for (std::string name : {"Eyby1", "Eyby2", "Eyby3", "Eyby4", "EybyTalking1", "EybyTalking2"}) {
            bool active = name == "Eyby1" || name == "Eyby4";
            // Each picture ends with a comma because the "Saying" node always follows it and
            // closes the list.
            pictures += R"({"name": ")" + name + R"(", "image": {}, "active": )" + (active ? "true" : "false") + "},";
        }
        tree.setRoot(parseSceneText(R"({"name": "Eyby", "behaviours": [{"type": "EybyAnimate"}], "children": [)" +
                                        pictures + R"({"name": "Saying", "text": {"text": ""}}]})",
                                    "shopkeeper", nullptr));
        tree.setRethrowErrors(true);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) tree.runFrame(kFrame);
    }
    bool shown(const char* name) const { return tree.root()->child(name)->activeSelf(); }
    std::string saying() const { return tree.root()->child("Saying")->text()->text; }
};

TEST(EybyAnimate, WithEveryDrawAtFiveTheFigureTalksWithoutPause)
{
    Figure f;
    // One value serves both kinds of draw: 5 means "talk", and as the choice of saying it is the
    // fifth, "My name's Eyby by the way."
    for (int i = 0; i < 2000; ++i) f.random.pushInt(5);
    // Three talks of four seconds each: the saying stays up, drops for one frame, comes back.
    std::vector<std::pair<int, std::string>> spells;  // (frames shown, text)
    // Four seconds are 240 frames at 1/60 s; the three extra frames leave room for the empty ones
    // between talks.
    for (int frame = 0; frame < 3 * 240 + 3; ++frame) {
        f.frames(1);
        // A new spell opens only when the text changes, so consecutive frames with the same label
        // add up in one entry.
        if (spells.empty() || spells.back().second != f.saying()) spells.push_back({0, f.saying()});
        ++spells.back().first;
    }
    // Five spells are talk, gap, talk, gap, talk.
    ASSERT_GE(spells.size(), 5u);
    // Looks at spells 0 to 3 only: the fifth may still be running when the frames end, so its
    // length says nothing.
    for (std::size_t i = 0; i + 1 < 5; ++i) {
        if (i % 2 == 0) {
            EXPECT_EQ(spells[i].second, "My name's Eyby by the way.");
            EXPECT_NEAR(spells[i].first * kFrame, 4.0, 2 * kFrame) << "spell " << i;
        } else {
            EXPECT_EQ(spells[i].second, "");
            EXPECT_EQ(spells[i].first, 1) << "one empty frame between talks";
        }
    }
    EXPECT_FALSE(f.shown("Eyby4")) << "hidden when talking starts";
}

TEST(EybyAnimate, EachSayingMatchesItsDraw)
{
    const char* const sayings[] = {
        "Please buy my wares I'm poor.",
        "There's lots of monsters, buy potions.",
        "Need some coin? Too bad.",
        "I hope you can find something you like!",
        "My name's Eyby by the way.",
        "Everything has a use.",
        "Perhaps my speech is a distraction?",
        "Did you know there are 6 different crossbows?",
        "Sell to the needy, take from their body!",
        "I love my job so much!",
    };
    // A fresh figure for each draw puts every saying in the first frame, with no earlier talk to
    // wait out. Draws count from 1 and the array from 0, hence d - 1.
    for (int d = 1; d <= 10; ++d) {
        Figure f;
        f.random.pushInt(5);  // talk
        f.random.pushInt(d);  // which saying
        f.frames(1);
        EXPECT_EQ(f.saying(), sayings[d - 1]) << "draw " << d;
    }
}

TEST(EybyAnimate, TheMouthFlapsEveryFifthOfASecondThroughATalkAndTheNextIdleLoopClosesIt)
{
    Figure f;
    f.random.pushInt(5);  // talk
    f.random.pushInt(1);  // which saying
    // These follow the two talk draws in the queue, so the figure goes idle once the talk is over.
    for (int i = 0; i < 400; ++i) f.random.pushInt(1);
    f.frames(1);
    // Taken after the frame that began the talk, so the times below count from its start.
    const double talkStart = f.tree.time();
    // Twenty mouth frames of 0.2 s, looked at in the middle of each: open, closed, open, ...
    for (int i = 0; i < 20; ++i) {
        // Looks at 0.1, 0.3, 0.5 and so on up to 3.9 s. The middle of each 0.2 s picture is far
        // enough from its edges that a frame more or less can't change the answer.
        const double at = talkStart + 0.1 + 0.2 * i;
        while (f.tree.time() < at) f.frames(1);
        const bool first = i % 2 == 0;
        EXPECT_EQ(f.shown("EybyTalking1"), first) << "at " << at - talkStart;
        EXPECT_EQ(f.shown("EybyTalking2"), !first) << "at " << at - talkStart;
    }
    while (f.tree.time() < talkStart + 4.1) f.frames(1);
    EXPECT_EQ(f.saying(), "");
    EXPECT_FALSE(f.shown("EybyTalking1"));
    EXPECT_FALSE(f.shown("EybyTalking2")) << "the idle loop after the talk hides the last mouth frame";
    EXPECT_TRUE(f.shown("Eyby1"));
}

TEST(EybyAnimate, IdleLoopShowsThreePicturesInTurnWithAnEmptyLabel)
{
    Figure f;
    for (int i = 0; i < 400; ++i) f.random.pushInt(1);
    struct Moment {
        // Compared with the tree's clock directly, which works because the loop starts in the
        // figure's first frame.
        double at;  // seconds into the loop
        bool eyby1, eyby2, eyby3;
    };
    f.frames(1);
    EXPECT_FALSE(f.shown("EybyTalking2"));
    // Each picture stays up for half a second, so 0.25, 0.75 and 1.25 fall in the middle of the
    // first, second and third.
    for (const Moment& m : {Moment{0.25, true, false, false}, Moment{0.75, false, true, false},
                            Moment{1.25, false, false, true}}) {
        while (f.tree.time() < m.at) f.frames(1);
        EXPECT_EQ(f.shown("Eyby1"), m.eyby1) << m.at;
        EXPECT_EQ(f.shown("Eyby2"), m.eyby2) << m.at;
        EXPECT_EQ(f.shown("Eyby3"), m.eyby3) << m.at;
        EXPECT_EQ(f.saying(), "");
    }
    EXPECT_TRUE(f.shown("Eyby4")) << "only talking hides it";
}

TEST(EybyAnimate, TheShopkeeperAnimatesAgainAfterTheShopClosedMidTalk)
{
    test::Fight game;
    game.seconds(2.5);  // the first floor is dealt; nothing else draws while the player thinks
    Node* shop = game.node("Shop");
    Node* figure = game.node("Shop/Shopkeeper");
    ASSERT_NE(figure->get<EybyAnimate>(), nullptr);
    auto saying = [&] { return figure->child("Saying")->text()->text; };

    shop->setActive(true);
    // Leftover draws would be handed out ahead of the 5 and change what the figure does.
    game.random().clear();
    game.random().pushInt(5);  // talk
    game.random().pushInt(3);  // "Need some coin? Too bad."
    game.frames(1);
    ASSERT_EQ(saying(), "Need some coin? Too bad.");
    game.frames(30);
    shop->setActive(false);  // the player leaves mid-saying
    // No frame has run since the shop was closed, so the label has to be emptied by the
    // deactivation itself.
    EXPECT_EQ(saying(), "");

    shop->setActive(true);
    for (int i = 0; i < 120; ++i) game.random().pushInt(1);
    // At 0.75 s a loop started afresh shows its second picture, so finding "Eyby2" means the loop
    // began again from the top on reopening.
    game.seconds(0.75);
    EXPECT_EQ(saying(), "");
    EXPECT_TRUE(figure->child("Eyby2")->activeSelf()) << "the idle loop runs again";
    EXPECT_FALSE(figure->child("EybyTalking1")->activeSelf());
}

}  // namespace
}  // namespace mh
