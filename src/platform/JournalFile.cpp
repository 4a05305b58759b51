/*
 * Reads and writes a file of lines by byte offset, opening it afresh for each call, so no
 * descriptor or file position is kept between calls. Readers go through one guarded open and
 * positioned reads: forwards in chunks to visit lines, or backwards to page from the newest. The
 * offset that the forward read reports as the end of the last whole line is where an append
 * belongs. Writers sync the data before reporting success, and sync the folder as well when a name
 * in it has changed.
 */
#include "platform/JournalFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mh {

namespace {
constexpr std::size_t kChunk = std::size_t{64} << 10;

// Opens the journal to read, refusing anything but a regular file (a pipe would hang the read).
int openToRead(const std::filesystem::path& file, std::string& error)
{
    // O_NONBLOCK matters before the type is known: opening a pipe that has no writer would
    // otherwise block here, before fstat can refuse it.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return -1;
    }
    return fd;
}

// Fills `out` with up to `size` bytes from `at`. A short read is retried until the end of the file
// or an error; `out` then keeps just the bytes that arrived, and false says they are fewer than
// asked.
bool readAt(int fd, std::uint64_t at, std::size_t size, std::string& out)
{
    out.resize(size);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::pread(fd, out.data() + done, size - done, static_cast<off_t>(at + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    return done == size;
}

bool writeAllAt(int fd, std::uint64_t at, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(at + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A file's own fsync does not cover its name in the folder, so a created or renamed file needs
// this to survive a power cut. It is best effort: a failure here is not reported.
void fsyncFolder(const std::filesystem::path& file)
{
    const auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

bool JournalFile::exists() const
{
    // Looks at the name itself without following a link, so a dangling symbolic link still counts
    // as existing.
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(file_, ec)) && !ec;
}

bool JournalFile::readStart(std::size_t size, std::string& out, std::uint64_t& fileSize, std::string& error) const
{
    int fd = openToRead(file_, error);
    if (fd < 0) return false;
    struct stat st {};
    ::fstat(fd, &st);
    fileSize = static_cast<std::uint64_t>(st.st_size);
    // A file shorter than `size` is no error here: `out` simply comes back shorter.
    readAt(fd, 0, size, out);
    ::close(fd);
    return true;
}

// With "ab\ncd" read from 0, `line` gets "ab" at 0 and `end` becomes 3; "cd" has no line break
// yet, so it is carried to the end of the file and never reported.
bool JournalFile::readFrom(std::uint64_t from, const LineReader& line, std::uint64_t& end, std::string& error) const
{
    int fd = openToRead(file_, error);
    if (fd < 0) return false;
    std::string carry;  // the start of a line the last chunk cut
    std::uint64_t carryAt = from;
    std::uint64_t at = from;
    std::string chunk;
    end = from;
    for (;;) {
        readAt(fd, at, kChunk, chunk);
        if (chunk.empty()) break;
        std::size_t begin = 0;
        for (std::size_t nl; (nl = chunk.find('\n', begin)) != std::string::npos; begin = nl + 1) {
            if (carry.empty()) {
                // This view points into `chunk`, which the next read overwrites, so the reader
                // must copy what it wants to keep.
                line(std::string_view(chunk).substr(begin, nl - begin), at + begin);
            } else {
                carry.append(chunk, begin, nl - begin);
                line(carry, carryAt);
                carry.clear();
            }
            end = at + nl + 1;
        }
        // While a line spans several chunks `carry` is not empty, and its start must stay where
        // the first piece began.
        if (carry.empty()) carryAt = at + begin;
        carry.append(chunk, begin, std::string::npos);
        at += chunk.size();
    }
    ::close(fd);
    return true;
}

// For "a\nbb\nccc\n" with `first` 0, `end` 9, `skip` 1 and `count` 1, the scan finds starts 5 and
// 2, and the bytes from 2 up to 5 give "bb". Cached `starts` fit only the `end` they were found
// with, since the newest line's length is measured from it.
std::vector<std::string> JournalFile::newestLines(std::uint64_t first, std::uint64_t end, std::uint64_t skip,
                                                  std::size_t count, std::vector<std::uint64_t>& starts) const
{
    std::vector<std::string> out;
    std::string error;
    int fd = openToRead(file_, error);
    if (fd < 0) return out;
    // Finds line starts backwards from the oldest found so far until the page is covered.
    std::uint64_t lowest = starts.empty() ? end : starts.back();
    std::string chunk;
    while (starts.size() < skip + count && lowest > first) {
        // `lowest - 1` is the "\n" that ends the line before; look for the one before that.
        std::uint64_t scanEnd = lowest - 1;
        bool found = false;
        while (!found && scanEnd > first) {
            // The offsets are unsigned, so the chunk is subtracted only when it fits; the window
            // never reaches below `first`.
            const std::uint64_t scanStart = std::max<std::uint64_t>(first, scanEnd >= kChunk ? scanEnd - kChunk : 0);
            if (!readAt(fd, scanStart, static_cast<std::size_t>(scanEnd - scanStart), chunk)) break;
            const auto nl = chunk.rfind('\n');
            if (nl != std::string::npos) {
                lowest = scanStart + nl + 1;
                found = true;
            } else {
                scanEnd = scanStart;
            }
        }
        if (!found) lowest = first;
        starts.push_back(lowest);
    }
    for (std::uint64_t i = skip; i < starts.size() && out.size() < count; ++i) {
        const std::uint64_t lineEnd = i == 0 ? end : starts[i - 1];
        std::string text;
        if (!readAt(fd, starts[i], static_cast<std::size_t>(lineEnd - starts[i]), text)) break;
        if (!text.empty() && text.back() == '\n') text.pop_back();
        out.push_back(std::move(text));
    }
    ::close(fd);
    return out;
}

bool JournalFile::append(std::uint64_t at, const std::string& text, std::string& error)
{
    // Asked before the open, because O_CREAT makes the file exist.
    const bool fresh = !exists();
    // O_NOFOLLOW makes the open fail if the last part of the path is a symbolic link; a new file
    // is for its owner alone.
    int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) error = "not a regular file";
    // A line a kill cut short is cut off; the bytes before `at` are never written again.
    if (ok && static_cast<std::uint64_t>(st.st_size) > at) ok = ::ftruncate(fd, static_cast<off_t>(at)) == 0;
    ok = ok && writeAllAt(fd, at, text) && ::fsync(fd) == 0;
    if (!ok && error.empty()) error = std::strerror(errno);
    // What did not reach the disk whole is cut off again, so no half line waits for the next append.
    if (!ok) (void)::ftruncate(fd, static_cast<off_t>(at));
    ::close(fd);
    if (ok && fresh) fsyncFolder(file_);
    return ok;
}

bool JournalFile::replace(const std::string& text, std::string& error)
{
    // The temporary file lies in the same folder, since rename cannot cross file systems; mkostemp
    // fills in the X's in place.
    std::string tmp = file_.string() + ".tmp-XXXXXX";
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // The data is synced before the rename, so the name never comes to stand for contents that are
    // not yet on disk.
    bool ok = writeAllAt(fd, 0, text) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(tmp.c_str(), file_.c_str()) == 0;
    if (!ok) {
        error = std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    fsyncFolder(file_);
    return true;
}

}  // namespace mh
