#include "platform/RunningBinary.h"

namespace mh {

// Under WASI /proc/self/exe names the host runtime, whose ../share would be some other install.
std::optional<std::filesystem::path> runningBinary() { return std::nullopt; }

}  // namespace mh
