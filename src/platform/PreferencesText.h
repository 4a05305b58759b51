#pragma once

#include "platform/Preferences.h"

#include <map>
#include <string>
#include <string_view>

namespace mh {

// The text form of the store, the same wherever it is kept (a file, the page's storage): JSON with
// each value wrapped in its type, {"int": 5}, so a reader can tell 1 from 1.0 and a hand-edited
// file with a wrong type is caught instead of half-read.
std::string serializePreferences(const PrefMap& values);
// Fills `out` only on success; otherwise says why in `error`.
bool parsePreferences(std::string_view text, PrefMap& out, std::string& error);

}  // namespace mh
