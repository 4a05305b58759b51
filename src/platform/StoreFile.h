#pragma once

#include "platform/LatestWriter.h"
#include "platform/RegularFile.h"
#include "platform/StoreCopies.h"
#include "platform/StoreLock.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace mh {

// One store kept whole in one file, its last good copy beside it: the preferences and the records
// each have one. A write makes a temporary file of its own, fsyncs it, keeps the previous file as
// the last good copy and renames the new one over it, so a crash at any moment leaves a whole
// file. The temporary file has a name no other writer uses and is made afresh, never through a link.
// writeSoon() does the same on a writer thread, so the frame that saves only turns the store into text.
// How a store is opened: to play on (damage moved aside, a restored copy written back), or to be
// read by a command that only looks, which leaves every file as it found it and writes nothing.
enum class StoreAccess { ReadWrite, ReadOnly };

class StoreFile {
public:
    // `what` names the store in messages: "preferences file", "records file".
    // A file larger than `maxBytes` is damage, not a store.
    StoreFile(std::filesystem::path file, std::string what, std::size_t maxBytes = kMaxSmallFileBytes);
    // A write still in hand is finished first.
    ~StoreFile() = default;

    // Gets the text of a file and reads it into the store; false, with the reason, if it is damaged.
    using Reader = StoreReader;
    using Loaded = StoreLoaded;
    // Reads the file, or else its last good copy, through `read`. A damaged file (and a damaged last
    // good copy) is moved aside, never overwritten, and the whole story is one line on stderr ending
    // "starting with `startingAfresh`". A store that is not a regular file (a folder, a pipe, a
    // device, or a link to one) is not ours to read or move: std::runtime_error, nothing touched.
    // Read only, damage is reported and left where it lies, and every later write is refused.
    Loaded load(const Reader& read, const std::string& startingAfresh, StoreAccess access = StoreAccess::ReadWrite);

    bool write(const std::string& data);
    void writeSoon(std::string data);
    // The same, with the text made on the writer thread too, for a store whose text takes long to make.
    void writeSoonFrom(std::function<std::string()> makeText);
    // The last write could not be made (a full or read-only disk); the next one that works clears
    // it. Read on any thread, while the writer thread tries again.
    bool writeRefused() const { return writeRefused_.load(); }

    // Keeps the store's lock for as long as the store lives (its last write included), and clears
    // away the temporary files that a killed game left: with the lock held nobody is writing them.
    void holdLock(StoreLock lock);
    // Clears away the temporary files a killed game left; only for a store whose lock is held.
    void clearStrayTemporaries();
    // Why this file name cannot hold a store with its last good copy beside it, if it cannot.
    static std::optional<std::string> unusableName(const std::filesystem::path& file, const std::string& what);

    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path backupFile() const;
    // Where the last damaged file was moved to, if load() found one.
    const std::optional<std::filesystem::path>& keptDamagedFile() const { return keptDamaged_; }

    // The folder the game keeps its stores in: $XDG_DATA_HOME/murkhollow when that is an absolute path,
    // else ~/.local/share/murkhollow.
    static std::filesystem::path defaultFolder();

    // Moves a damaged file aside under a name of its own, never over an earlier one, and says where.
    static std::string keepAside(const std::filesystem::path& damaged, std::optional<std::filesystem::path>& kept);

private:
    bool writeText(const std::string& data);
    bool writeFailed(const std::string& reason);

    std::filesystem::path file_;
    std::string what_;
    std::size_t maxBytes_;
    std::optional<std::filesystem::path> keptDamaged_;
    bool readOnly_ = false;
    std::optional<StoreLock> lock_;         // before writer_: released only once the last write is done
    bool writeFailureReported_ = false;     // touched only by the one write that runs at a time
    bool lastGoodFailureReported_ = false;  // the same, for the last good copy
    std::atomic<bool> writeRefused_{false};
    LatestWriter writer_;                   // last: its thread ends before the members it writes with
};

}  // namespace mh
