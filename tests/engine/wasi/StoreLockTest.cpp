/*
 * Checks that a store has one holder at a time within the program, that the lock follows a move,
 * and that it is freed when its holder goes out of scope.
 */
#include "platform/StoreLock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace mh {
namespace {

// WASI has no file locks: a store is kept from a second holder in the same program.
TEST(StoreLock, OneHolderPerStoreInThisProgramAndFreedWithIt)
{
    test::TempDir dir;
    const auto file = dir / "prefs.json";
    {
        std::ostringstream err;
        StoreLock first = StoreLock::acquire(file, err);
        EXPECT_TRUE(first.held());
        EXPECT_EQ(err.str(), "");
        EXPECT_FALSE(StoreLock::tryAcquire(file)) << "a second holder on the same store";
        EXPECT_FALSE(StoreLock::tryAcquire(dir / "." / "prefs.json")) << "the same store by another spelling";
        // This lock is a temporary and ends with the statement.
        EXPECT_TRUE(StoreLock::tryAcquire(dir / "other.json")) << "another store is another lock";

        StoreLock second = StoreLock::acquire(file, err);
        EXPECT_FALSE(second.held());
        const std::string said = err.str();
        // The refused acquire reports itself in exactly one line, while the successful one above
        // wrote nothing.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

        // From here first no longer owns the lock, so the end of the block releases it through
        // moved.
        StoreLock moved = std::move(first);
        EXPECT_TRUE(moved.held());
        EXPECT_FALSE(StoreLock::tryAcquire(file)) << "a moved lock is still held";
    }
    EXPECT_TRUE(StoreLock::tryAcquire(file)) << "released with its holder";
}

}  // namespace
}  // namespace mh
