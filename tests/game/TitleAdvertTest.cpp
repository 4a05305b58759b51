#include "FightFixture.h"

#include "app/KeyMap.h"
#include "platform/AdService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace mh::test {
namespace {

bool advertShown(Headless& title) { return title.root()->child("Advertisement") != nullptr; }

// A store as a player leaves it mid-run: a run saved after a few turns, one death before it.
std::unique_ptr<Preferences> midRunStore(std::unique_ptr<Records>& records)
{
    Fight game;
    game.begin({"Slime"});
    game.stats().Health = 0;
    game.seconds(3);
    game.tap("Player/HUD/Willpower/Card");
    game.seconds(5);
    game.records().flush();
    records = static_cast<MemoryRecords&>(game.records()).reopened();
    return sameStore(game.prefs());
}

// The house advert is ready half a second after the title starts. Whatever the player opens
// before it, it waits until the panel is closed, and every tap meant for the panel reaches it.
TEST(TitleAdvert, NeverComesOverAnOpenPanelAndComesOnceItIsClosed)
{
    struct Case {
        const char* name;
        std::function<void(Headless&)> open;      // at 0.2 s, before the advert is ready
        std::function<void(Headless&)> useIt;     // taps meant for the panel, for seconds
        std::function<void(Headless&)> closeIt;
        const char* panel;
    };
    const Case cases[] = {
        {"the seed keypad",
         [](Headless& t) { t.tap("Gate/Seed"); },
         [](Headless& t) {
             // As a finger or a key reaches them: nothing drawn over the keypad takes them.
             for (char d : std::string("0123456789")) {
                 t.seconds(0.4);
                 applyKey(t.tree(), std::string(1, d));
             }
             t.frames(1);
             EXPECT_EQ(t.node("SeedPanel/Code")->text()->text, "012-345-678") << "every digit reached the keypad";
         },
         [](Headless& t) { t.tap("SeedPanel/Close"); }, "SeedPanel"},
        {"the question before an abandon",
         [](Headless& t) { t.tap("Gate/Daily"); },
         [](Headless& t) { t.seconds(3); },
         [](Headless& t) { t.tap("AbandonPanel/Close"); }, "AbandonPanel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Records> records;
        auto prefs = midRunStore(records);
        Headless title(std::move(prefs), std::move(records));
        title.start("Title");
        title.seconds(0.2);
        c.open(title);
        ASSERT_TRUE(title.node(c.panel)->activeSelf());
        c.useIt(title);
        EXPECT_FALSE(advertShown(title)) << "the advert came over the panel";
        c.closeIt(title);
        title.seconds(0.3);
        EXPECT_TRUE(advertShown(title)) << "the visit's advert comes once the panel is closed";
    }
}

// The Records screen is a scene of its own; coming back from it is the same visit to the title,
// whose advert was already seen. Back from a game, the title is a new visit.
TEST(TitleAdvert, BackFromTheRecordsIsTheSameVisitBackFromTheGameANewOne)
{
    auto records = std::make_unique<MemoryRecords>();
    for (int n = 0; n < 60; ++n) {
        RecordedRun run;
        run.ending = "death";
        run.killedBy = "Slime";
        run.floor = n % 9;
        records->add(run);
    }
    Headless title(nullptr, std::move(records));
    title.start("Title");
    title.seconds(1);
    ASSERT_TRUE(advertShown(title));
    title.tap("Advertisement/Close");
    title.frames(1);

    title.tap("Gate/Records");
    title.frames(2);
    ASSERT_EQ(title.tree().sceneName(), "Records");
    title.seconds(1);
    title.tap("Close");
    title.frames(2);
    ASSERT_EQ(title.tree().sceneName(), "Title");
    title.seconds(3);
    EXPECT_FALSE(advertShown(title)) << "back from the records is no new visit";
    EXPECT_EQ(title.session->ads().shownCount(), 1);

    title.tap("Gate/EndlessMode");
    for (int i = 0; i < 3000 && title.tree().sceneName() != "Game"; ++i) {
        title.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(title.tree().sceneName(), "Game");
    title.seconds(3);
    title.tree().loadScene("Title");  // the settings' way back to the title
    title.seconds(1);
    EXPECT_TRUE(advertShown(title)) << "back from the game is a new visit";
}

}  // namespace
}  // namespace mh::test
