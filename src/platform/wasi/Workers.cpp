/*
 * Runs worker 0 alone on the calling thread, whatever the count.
 */
#include "platform/Workers.h"

namespace mh {

int workerLimit() { return 1; }

void runSideBySide(int, const std::function<void(int worker)>& work) { work(0); }

}  // namespace mh
