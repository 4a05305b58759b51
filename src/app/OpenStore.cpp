/*
 * Opens the preferences store and the records store in two ways, for writing and for reading only.
 * The writing pair takes a lock before loading, while the reading pair loads with ReadOnly and
 * reports what it found through `loaded`. The records functions work out their own path from the
 * preferences path, so callers pass the same file to all four.
 */
#include "app/OpenStore.h"

#include <stdexcept>

namespace mh {

std::unique_ptr<FilePreferences> openStore(const std::filesystem::path& file, std::ostream& err)
{
    // The name is checked first, so a refused name throws before any lock is asked for.
    if (auto problem = FilePreferences::unusableName(file)) throw std::runtime_error(*problem);
    // Waiting rather than opening a second copy read-only: every game a player plays is saved,
    // and the one that waited starts from what the first one saved last.
    StoreLock lock = StoreLock::acquire(file, err);
    auto prefs = std::make_unique<FilePreferences>(file);
    // The lock moves into the store before the load, so the file is read under it and returning
    // from here does not let it go.
    prefs->holdLock(std::move(lock));
    prefs->load();
    return prefs;
}

std::unique_ptr<FileRecords> openRecords(const std::filesystem::path& preferencesFile, std::ostream& err)
{
    const auto file = FileRecords::besidePreferences(preferencesFile);
    if (auto problem = StoreFile::unusableName(file, "records file")) throw std::runtime_error(*problem);
    StoreLock lock = StoreLock::acquire(file, err, "records file");
    auto records = std::make_unique<FileRecords>(file, FileRecords::firstFormatBeside(preferencesFile));
    records->holdLock(std::move(lock));
    records->load();
    return records;
}

std::unique_ptr<FilePreferences> readStore(const std::filesystem::path& file, StoreLoaded& loaded)
{
    if (auto problem = FilePreferences::unusableName(file)) throw std::runtime_error(*problem);
    auto prefs = std::make_unique<FilePreferences>(file);
    // `loaded` is assigned only here; if a step throws, the caller's value stays as it was.
    loaded = prefs->load(StoreAccess::ReadOnly);
    return prefs;
}

std::unique_ptr<FileRecords> readRecords(const std::filesystem::path& preferencesFile, StoreLoaded& loaded)
{
    const auto file = FileRecords::besidePreferences(preferencesFile);
    if (auto problem = StoreFile::unusableName(file, "records file")) throw std::runtime_error(*problem);
    auto records = std::make_unique<FileRecords>(file, FileRecords::firstFormatBeside(preferencesFile));
    loaded = records->load(StoreAccess::ReadOnly);
    return records;
}

}  // namespace mh
