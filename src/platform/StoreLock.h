#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace mh {

// An advisory lock on a preferences store, held for the life of a game or a `prefs` command, so
// that two of them never work on one store at once. It sits on a file of its own beside the store
// (NAME.lock), for the store itself is replaced by every flush. The system drops it when the
// holder ends, however it ends, so a killed game never leaves the store locked.
class StoreLock {
public:
    // Takes the lock, first saying in one line on `err` that the store is in use and waiting for
    // whoever holds it. Without a lock file (a folder that cannot be written) it says so and
    // goes on unlocked: the store's own writes then report what fails.
    // `what` names the store in those lines: "preferences file", "records file".
    static StoreLock acquire(const std::filesystem::path& store, std::ostream& err,
                             const std::string& what = "preferences file");
    // Takes the lock only if nobody holds it.
    static std::optional<StoreLock> tryAcquire(const std::filesystem::path& store);
    // Why the store's lock file cannot be opened at all (a folder or a link in its place, a folder
    // that cannot be written), naming it; nothing when it can.
    static std::optional<std::string> lockFileProblem(const std::filesystem::path& store);

    static std::filesystem::path lockFile(const std::filesystem::path& store)
    {
        auto p = store;
        p += ".lock";
        return p;
    }

    StoreLock(StoreLock&& other) noexcept;
    StoreLock& operator=(StoreLock&& other) noexcept;
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    ~StoreLock();

    bool held() const { return fd_ >= 0; }

private:
    explicit StoreLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace mh
