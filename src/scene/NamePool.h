#pragma once

#include <string>
#include <string_view>

namespace mh {

// Node names and tags, each kept once for the whole program: a node points at its name, so a copy
// of a scene copies no letters and a dropped one frees none. They come from scene files and the
// game's own code, a bounded set, and are never given back. Safe to call from any thread.
const std::string& pooledName(std::string_view name);

}  // namespace mh
