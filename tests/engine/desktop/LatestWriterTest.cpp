#include "platform/LatestWriter.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace mh {
namespace {

using namespace std::chrono_literals;

// What the jobs did, in order, from the writer's thread.
struct Record {
    std::mutex mutex;
    std::vector<std::string> done;
    void add(std::string what)
    {
        std::lock_guard lock(mutex);
        done.push_back(std::move(what));
    }
};

TEST(LatestWriter, HandsOverWithoutWaitingAndWritesOnlyTheNewestOfWhatPiledUp)
{
    Record record;
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();
    {
        LatestWriter writer;
        writer.post([&] {
            started.set_value();
            released.wait();  // a disk that takes its time
            record.add("first");
            return true;
        });
        started.get_future().wait();
        // The first is still being written: these return at once, and only the last is kept.
        writer.post([&] { record.add("second"); return true; });
        writer.post([&] { record.add("third"); return true; });
        release.set_value();
    }  // the writer finishes what it holds before it goes
    EXPECT_EQ(record.done, (std::vector<std::string>{"first", "third"}));
}

TEST(LatestWriter, AFailedJobIsTriedAgainUntilItWorks)
{
    int attempts = 0;
    std::promise<void> succeeded;
    LatestWriter writer(1ms);
    writer.post([&] {
        if (++attempts < 3) return false;
        succeeded.set_value();
        return true;
    });
    succeeded.get_future().wait();
    writer.settle();
    EXPECT_EQ(attempts, 3);
}

TEST(LatestWriter, SettleDropsWhatIsWaitingAndAFailedJobIsNotRetriedAfterIt)
{
    int attempts = 0;
    std::promise<void> triedOnce;
    {
        LatestWriter writer(1h);
        writer.post([&] {
            if (++attempts == 1) triedOnce.set_value();
            return false;
        });
        triedOnce.get_future().wait();
        // The caller writes something newer itself: the failed older state must never follow it.
        writer.settle();
    }
    EXPECT_EQ(attempts, 1);
}

}  // namespace
}  // namespace mh
