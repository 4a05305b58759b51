#pragma once

#include "platform/LatestWriter.h"
#include "platform/Preferences.h"
#include "platform/StoreLock.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mh {

using PrefMap = std::map<std::string, PrefValue, std::less<>>;

// The text form of the store: JSON with each value wrapped in its type, {"int": 5}, so a reader can
// tell 1 from 1.0 and a hand-edited file with a wrong type is caught instead of half-read.
std::string serializePreferences(const PrefMap& values);
// Fills `out` only on success; otherwise says why in `error`.
bool parsePreferences(std::string_view text, PrefMap& out, std::string& error);

// The store on disk. A flush writes a temporary file of its own, fsyncs it, keeps the previous file
// as the last good copy and renames the new one over it, so a crash at any moment leaves a whole
// file. The temporary file has a name no other writer uses and is made afresh, never through a link.
// flushSoon() does the same on a writer thread: the frame that saves only turns the store into
// text, and the file still moves from one whole flushed state to the next.
class FilePreferences final : public Preferences {
public:
    explicit FilePreferences(std::filesystem::path file);
    // A write still in hand is finished first.
    ~FilePreferences() override = default;

    // Reads the file. A damaged file, or a missing one whose last good copy is there, is reported
    // in one line on stderr; a damaged file (and a damaged last good copy) is moved aside, never
    // overwritten, and the last good copy or an empty store is used instead. The first start,
    // with neither file, is silent. A store that is not a regular file (a folder, a pipe, a
    // device, or a link to one) is not ours to read or move: std::runtime_error, nothing touched.
    void load();

    // Keeps the store's lock for as long as the store lives (its last write included), and clears
    // away the temporary files that a killed game left: with the lock held nobody is writing them.
    void holdLock(StoreLock lock);
    // Why this file name cannot hold a store with its last good copy beside it, if it cannot.
    static std::optional<std::string> unusableName(const std::filesystem::path& file);

    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path backupFile() const;
    // Where the last damaged file was moved to, if load() found one.
    const std::optional<std::filesystem::path>& keptDamagedFile() const { return keptDamaged_; }

    // $XDG_DATA_HOME/murkhollow/preferences.json, else ~/.local/share/murkhollow/preferences.json.
    static std::filesystem::path defaultLocation();

protected:
    bool write() override;
    bool writeSoon() override;

private:
    bool readFile(const std::filesystem::path& path, PrefMap& out, std::string& error) const;
    static std::string keepAside(const std::filesystem::path& damaged, std::optional<std::filesystem::path>& kept);
    bool writeText(const std::string& data);
    bool writeFailed(const std::string& reason);

    std::filesystem::path file_;
    std::optional<std::filesystem::path> keptDamaged_;
    std::optional<StoreLock> lock_;      // before writer_: released only once the last write is done
    bool writeFailureReported_ = false;  // touched only by the one write that runs at a time
    LatestWriter writer_;                 // last: its thread ends before the members it writes with
};

}  // namespace mh
