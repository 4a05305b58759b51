/*
 * Runs worker 0 on the calling thread, even for a count of 0, and joins the others before
 * returning.
 */
#include "platform/Workers.h"

#include <climits>
#include <thread>
#include <vector>

namespace mh {

int workerLimit() { return INT_MAX; }

void runSideBySide(int count, const std::function<void(int worker)>& work)
{
    std::vector<std::thread> threads;
    for (int w = 1; w < count; ++w) threads.emplace_back(work, w);
    work(0);
    for (auto& t : threads) t.join();
}

}  // namespace mh
