#pragma once

#include "platform/Preferences.h"
#include "platform/PreferencesText.h"
#include "platform/StoreFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mh {

// The store on disk, kept whole in one file by StoreFile (its writes, its last good copy, its lock).
// flushSoon() hands the text to the store file's writer thread.
class FilePreferences final : public Preferences {
public:
    explicit FilePreferences(std::filesystem::path file);

    // Reads the file. A damaged file, or a missing one whose last good copy is there, is reported
    // in one line on stderr; a damaged file (and a damaged last good copy) is moved aside, never
    // overwritten, and the last good copy or an empty store is used instead. The first start,
    // with neither file, is silent. A store that is not a regular file (a folder, a pipe, a
    // device, or a link to one) is not ours to read or move: std::runtime_error, nothing touched.
    // Read only (StoreAccess::ReadOnly) it moves and writes nothing, a restored copy included.
    StoreLoaded load(StoreAccess access = StoreAccess::ReadWrite);

    void holdLock(StoreLock lock) { store_.holdLock(std::move(lock)); }
    // Why this file name cannot hold a store with its last good copy beside it, if it cannot.
    static std::optional<std::string> unusableName(const std::filesystem::path& file);

    const std::filesystem::path& file() const { return store_.file(); }
    std::filesystem::path backupFile() const { return store_.backupFile(); }
    // Where the last damaged file was moved to, if load() found one.
    const std::optional<std::filesystem::path>& keptDamagedFile() const { return store_.keptDamagedFile(); }

    // $XDG_DATA_HOME/murkhollow/preferences.json, else ~/.local/share/murkhollow/preferences.json.
    static std::filesystem::path defaultLocation();

    bool writeRefused() const override { return store_.writeRefused(); }

protected:
    bool write() override;
    bool writeSoon() override;

private:
    StoreFile store_;
};

}  // namespace mh
