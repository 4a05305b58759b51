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
        const bool goesOn = storeFreeOrPlayerWaits(store, [&] {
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

}  // namespace
}  // namespace mh
