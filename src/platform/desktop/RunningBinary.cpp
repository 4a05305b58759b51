/*
 * Asks Linux where the running executable lies; an unreadable or empty link gives no path.
 */
#include "platform/RunningBinary.h"

#include <system_error>

namespace mh {

std::optional<std::filesystem::path> runningBinary()
{
    std::error_code ec;
    std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || binary.empty()) return std::nullopt;
    return binary;
}

}  // namespace mh
