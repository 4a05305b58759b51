#pragma once

#include "platform/PreferencesFile.h"
#include "platform/RecordsFile.h"

#include <filesystem>
#include <memory>
#include <ostream>

namespace mh {

// The store a game or a `prefs` command works on: its name checked, its lock taken (a second game
// on the same store says so in one line on `err` and waits for the first to quit), then read with
// its damage handling. Throws std::runtime_error with a one-line reason when it cannot be used.
std::unique_ptr<FilePreferences> openStore(const std::filesystem::path& file, std::ostream& err);
// The records kept beside the preferences file `preferencesFile`, opened the same way.
std::unique_ptr<FileRecords> openRecords(const std::filesystem::path& preferencesFile, std::ostream& err);

}  // namespace mh
