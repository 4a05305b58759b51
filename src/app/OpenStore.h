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

// The same stores for a command that only reads them: as the last flush left them, without the
// lock, so it never waits for a running game and makes no lock file (nor folder); damage is told
// but left where it lies. `loaded` says what was found (StoreLoaded::Fresh: no store at all).
std::unique_ptr<FilePreferences> readStore(const std::filesystem::path& file, StoreLoaded& loaded);
std::unique_ptr<FileRecords> readRecords(const std::filesystem::path& preferencesFile, StoreLoaded& loaded);

}  // namespace mh
