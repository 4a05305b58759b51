#include "client/StoreInUse.h"
#include "platform/StoreLock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace mh {
namespace {

using Answer = StoreInUseAnswer;

struct Case {
    const char* name;
    bool held;                    // another game holds the store at the start
    std::vector<Answer> answers;  // the player's, in turn
    std::size_t releasedAtAsk;    // the other game quits while this question is up (1-based; 0 never)
    bool goesOn;
    std::size_t asked;
};

// The real lock on a real store: the question comes back until the store is free, and the
// player's Quit or a missing message box end it.
TEST(StoreInUse, ThePlayerIsAskedUntilTheStoreIsFreeOrQuits)
{
    const Case cases[] = {
        {"a free store asks nothing", false, {}, 0, true, 0},
        {"try again while held, then after the other quit", true, {Answer::TryAgain, Answer::TryAgain}, 2, true, 2},
        {"quit", true, {Answer::Quit}, 0, false, 1},
        {"no message box: the lock waits as before", true, {Answer::CannotAsk}, 0, true, 1},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const auto store = dir / "preferences.json";
        std::optional<StoreLock> other;
        if (c.held) other = StoreLock::tryAcquire(store);
        ASSERT_EQ(other.has_value(), c.held) << c.name;

        std::size_t asked = 0;
        const bool goesOn = storeFreeOrPlayerWaits(store, [&](const std::string& lockProblem) {
            EXPECT_EQ(lockProblem, "") << c.name << ": held, not broken";
            if (++asked == c.releasedAtAsk) other.reset();
            return asked <= c.answers.size() ? c.answers[asked - 1] : Answer::Quit;
        });
        EXPECT_EQ(goesOn, c.goesOn) << c.name;
        EXPECT_EQ(asked, c.asked) << c.name;
        if (goesOn && !other) {
            EXPECT_TRUE(StoreLock::tryAcquire(store)) << c.name << ": the look kept the lock";
        }
    }
}

// A lock file that cannot be opened (a folder or a link in its place) is no game holding the store:
// the player is told which file is wrong and asked to play without the lock or quit, never asked
// to wait for a game that is not there.
TEST(StoreInUse, ALockFileThatCannotBeOpenedIsNamedAndThePlayerChooses)
{
    struct Broken {
        const char* name;
        void (*make)(const test::TempDir& dir);
    };
    const Broken kinds[] = {
        {"a folder", [](const test::TempDir& dir) { dir.write("preferences.json.lock/keep.txt", "mine"); }},
        {"a link", [](const test::TempDir& dir) {
             std::filesystem::create_symlink(dir / "elsewhere", dir / "preferences.json.lock");
         }},
    };
    for (const Broken& kind : kinds) {
        for (Answer answer : {Answer::PlayUnlocked, Answer::Quit, Answer::CannotAsk}) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(static_cast<int>(answer)));
            test::TempDir dir;
            kind.make(dir);
            std::vector<std::string> asked;
            const bool goesOn = storeFreeOrPlayerWaits(dir / "preferences.json", [&](const std::string& problem) {
                asked.push_back(problem);
                return asked.size() < 3 ? answer : Answer::Quit;
            });
            ASSERT_EQ(asked.size(), 1u) << "asked once, not in a loop";
            EXPECT_NE(asked[0].find((dir / "preferences.json.lock").string() + " cannot be opened ("),
                      std::string::npos)
                << asked[0];
            EXPECT_EQ(goesOn, answer != Answer::Quit);
        }
    }
}

}  // namespace
}  // namespace mh
