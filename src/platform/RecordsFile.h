#pragma once

#include "platform/Records.h"
#include "platform/RecordsText.h"
#include "platform/StoreFile.h"

#include <filesystem>
#include <optional>

namespace mh {

// The records on disk, kept by StoreFile as the preferences are: whole-file writes, the last good
// copy, a damaged file reported in one line and kept aside, and the game starts regardless.
class FileRecords final : public Records {
public:
    explicit FileRecords(std::filesystem::path file);

    // Reads the file; see StoreFile::load. Damage leaves the records empty, never the game unstarted.
    StoreLoaded load(StoreAccess access = StoreAccess::ReadWrite);
    void holdLock(StoreLock lock) { store_.holdLock(std::move(lock)); }

    const std::filesystem::path& file() const { return store_.file(); }
    std::filesystem::path backupFile() const { return store_.backupFile(); }
    const std::optional<std::filesystem::path>& keptDamagedFile() const { return store_.keptDamagedFile(); }

    // Beside the preferences file, named after it: preferences.json keeps its runs in
    // preferences.records.json, so every store has records of its own.
    static std::filesystem::path besidePreferences(const std::filesystem::path& preferencesFile);

protected:
    bool write() override;
    bool writeSoon() override;

private:
    StoreFile store_;
};

}  // namespace mh
