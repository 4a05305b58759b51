#pragma once

#include <functional>

namespace mh {

// How many workers this target runs side by side: as many as asked on the desktop, one on the web,
// which has no threads.
int workerLimit();

// Runs work(0) .. work(count - 1) side by side, work(0) on the calling thread, and returns when all
// have ended. A count above workerLimit() runs only that many.
void runSideBySide(int count, const std::function<void(int worker)>& work);

}  // namespace mh
