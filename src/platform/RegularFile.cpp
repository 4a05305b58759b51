#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mh {

namespace {
const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a plain file";
}

FileRead refused(FileRead::Result result, std::string reason)
{
    FileRead r;
    r.result = result;
    r.reason = std::move(reason);
    return r;
}
}  // namespace

std::optional<std::string> notRegularFile(const std::filesystem::path& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return std::nullopt;
    return kindOf(st.st_mode);
}

FileRead readRegularFile(const std::filesystem::path& file, std::size_t maxBytes)
{
    // Opened without blocking, so a pipe with no writer cannot hold the game here; what it is
    // is then asked of the open file itself, so nothing can be swapped in between.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return refused(FileRead::Result::Missing, "no such file");
        const std::string reason = std::strerror(errno);
        // A socket cannot be opened at all: it is still no file of ours, not a damaged one.
        if (auto kind = notRegularFile(file)) return refused(FileRead::Result::NotRegular, *kind + ", not a regular file");
        return refused(FileRead::Result::Failed, reason);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::string kind = kindOf(st.st_mode);
        ::close(fd);
        return refused(FileRead::Result::NotRegular, kind + ", not a regular file");
    }
    const std::string tooLarge = "larger than " + std::to_string(maxBytes >> 20) + " MiB";
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return refused(FileRead::Result::TooLarge, tooLarge);
    }
    FileRead r;
    r.text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    // The file may grow while it is read: one byte past the bound is enough to know.
    for (;;) {
        if (done == r.text.size()) {
            if (r.text.size() > maxBytes) break;
            r.text.resize(std::min(maxBytes + 1, r.text.size() + 4096));
        }
        ssize_t n = ::read(fd, r.text.data() + done, r.text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::string reason = std::strerror(errno);
            ::close(fd);
            return refused(FileRead::Result::Failed, reason);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (done > maxBytes) return refused(FileRead::Result::TooLarge, tooLarge);
    r.text.resize(done);
    r.result = FileRead::Result::Read;
    return r;
}

}  // namespace mh
