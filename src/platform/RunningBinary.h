#pragma once

#include <filesystem>
#include <optional>

namespace mh {

// The path of the program file this process runs, where the target has one of its own. A wasm
// module has none: the runtime that hosts it (node, a browser) is not the game.
std::optional<std::filesystem::path> runningBinary();

}  // namespace mh
