#include "platform/LatestWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace mh {
namespace {

// Without threads the writer writes inside post(); what failed is written once more at the end
// unless something newer was written or the caller settled it.
TEST(LatestWriter, WritesAtOnceAndTriesWhatFailedOnceMoreAtTheEnd)
{
    std::vector<int> written;
    bool diskWorks = false;
    auto job = [&](int value) {
        return [&, value] {
            if (!diskWorks) return false;
            written.push_back(value);
            return true;
        };
    };
    {
        LatestWriter writer;
        writer.post(job(1));
        EXPECT_TRUE(written.empty());
        diskWorks = true;
        writer.post(job(2));
        EXPECT_EQ(written, (std::vector<int>{2})) << "the newer state replaces the one that failed";
        diskWorks = false;
        writer.post(job(3));
        diskWorks = true;
    }
    EXPECT_EQ(written, (std::vector<int>{2, 3}));

    written.clear();
    diskWorks = false;
    {
        LatestWriter writer;
        writer.post(job(4));
        writer.settle();
        diskWorks = true;
    }
    EXPECT_TRUE(written.empty()) << "settled: the caller writes it itself";
}

}  // namespace
}  // namespace mh
