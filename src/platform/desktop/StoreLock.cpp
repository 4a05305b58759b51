/*
 * Keeps two games off one store by holding an exclusive flock on its lock file. The open
 * descriptor in fd_ is the lock: moving a StoreLock hands it on, and closing it lets the next game
 * in. A StoreLock with -1 holds nothing, which is how acquire lets the game go on after a failure.
 */
#include "platform/StoreLock.h"

#include "platform/Printable.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace mh {

namespace {
// Never through a link, and closed in every program the game starts: a browser started by a
// link button would otherwise hold the store's lock for as long as it runs.
int openLockFile(const std::filesystem::path& store)
{
    // ec is not looked at: a folder that could not be made shows up as a failed open just below.
    std::error_code ec;
    const auto folder = store.parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    return ::open(StoreLock::lockFile(store).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

int lockOrWait(int fd, int how)
{
    int rc = 0;
    // A signal can interrupt a waiting flock, which is no refusal, so it is asked again. With
    // LOCK_NB a busy lock fails with another errno and ends the loop.
    while ((rc = ::flock(fd, how)) != 0 && errno == EINTR) {}
    return rc;
}
}  // namespace

StoreLock StoreLock::acquire(const std::filesystem::path& store, std::ostream& err, const std::string& what)
{
    int fd = openLockFile(store);
    if (fd < 0) {
        err << "murkhollow: cannot lock " + what + " " + printable(store.string(), 400) + " (" +
                   printable(lockFile(store).string(), 400) + ": " + std::strerror(errno) +
                   "); another game on it could write over this one's saves\n";
        return StoreLock(-1);
    }
    // Tried without waiting first, so the message appears only when there really is a wait.
    if (lockOrWait(fd, LOCK_EX | LOCK_NB) == 0) return StoreLock(fd);
    err << "murkhollow: " + what + " " + printable(store.string(), 400) +
               " is in use by another game; waiting for it to quit\n"
        << std::flush;
    if (lockOrWait(fd, LOCK_EX) == 0) return StoreLock(fd);
    ::close(fd);
    return StoreLock(-1);
}

std::optional<std::string> StoreLock::lockFileProblem(const std::filesystem::path& store)
{
    // Opens the file without locking it, so this also answers while another game holds the store.
    int fd = openLockFile(store);
    if (fd >= 0) {
        ::close(fd);
        return std::nullopt;
    }
    return printable(lockFile(store).string(), 400) + " cannot be opened (" + std::strerror(errno) + ")";
}

std::optional<StoreLock> StoreLock::tryAcquire(const std::filesystem::path& store)
{
    int fd = openLockFile(store);
    if (fd < 0) return std::nullopt;
    if (lockOrWait(fd, LOCK_EX | LOCK_NB) == 0) return StoreLock(fd);
    ::close(fd);
    return std::nullopt;
}

StoreLock::StoreLock(StoreLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

StoreLock::~StoreLock()
{
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace mh
