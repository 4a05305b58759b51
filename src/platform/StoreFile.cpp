#include "platform/StoreFile.h"

#include "platform/ErrorLine.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace mh {

namespace {
bool writeAll(int fd, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void fsyncDirectory(const std::filesystem::path& dir)
{
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The companions of a store get its name and a suffix; the longest is a damaged last good copy
// kept aside under a second name: ".last-good.damaged-YYYYMMDD-HHMMSS-NN".
constexpr std::size_t kLongestCompanionSuffix = 40;
constexpr const char* kTemporarySuffix = ".tmp-";
}  // namespace

StoreFile::StoreFile(std::filesystem::path file, std::string what, std::size_t maxBytes)
    : file_(std::move(file)),
      what_(std::move(what)),
      maxBytes_(maxBytes)
{}

std::filesystem::path StoreFile::backupFile() const
{
    auto p = file_;
    p += ".last-good";
    return p;
}

std::filesystem::path StoreFile::defaultFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored, not taken from the working folder.
    if (xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home && *home ? home : ".") / ".local" / "share";
    }
    return base / "murkhollow";
}

std::optional<std::string> StoreFile::unusableName(const std::filesystem::path& file, const std::string& what)
{
    const std::string name = file.filename().string();
    if (name.empty()) return what + " " + file.string() + " names a folder, not a file";
    std::error_code ec;
    auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    while (!std::filesystem::exists(folder, ec) && folder.has_parent_path() && folder.parent_path() != folder)
        folder = folder.parent_path();
    long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = 255;
    const auto longest = static_cast<std::size_t>(nameMax) - std::min<std::size_t>(kLongestCompanionSuffix, nameMax);
    if (name.size() <= longest) return std::nullopt;
    return what + " name " + name.substr(0, 40) + "... is " + std::to_string(name.size()) +
           " characters long: its last good copy could not be kept beside it (at most " + std::to_string(longest) +
           " here)";
}

// Moves a damaged file aside under a name of its own, never over an earlier one, and says where.
std::string StoreFile::keepAside(const std::filesystem::path& damaged, std::optional<std::filesystem::path>& kept)
{
    std::error_code ec;
    const std::filesystem::path target = damagedCopyName(damaged.string(), [](const std::string& name) {
        std::error_code exists;
        return std::filesystem::exists(name, exists);
    });
    std::filesystem::rename(damaged, target, ec);
    if (ec) return "could not move it aside (" + ec.message() + ")";
    kept = target;
    return "kept it as " + target.string();
}

void StoreFile::holdLock(StoreLock lock)
{
    lock_ = std::move(lock);
    clearStrayTemporaries();
}

void StoreFile::clearStrayTemporaries()
{
    std::error_code ec;
    const auto folder = file_.parent_path().empty() ? std::filesystem::path(".") : file_.parent_path();
    const std::string prefixes[] = {file_.filename().string() + kTemporarySuffix,
                                    backupFile().filename().string() + kTemporarySuffix};
    std::vector<std::filesystem::path> stray;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        for (const auto& prefix : prefixes)
            if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
                stray.push_back(entry.path());
    }
    for (const auto& p : stray) std::filesystem::remove(p, ec);
}

StoreFile::Loaded StoreFile::load(const Reader& read, const std::string& startingAfresh, StoreAccess access)
{
    readOnly_ = access == StoreAccess::ReadOnly;
    // The file and its last good copy, as the damage handling that every store shares sees them.
    class FileCopies final : public StoreCopies {
    public:
        explicit FileCopies(StoreFile& store) : store_(store) {}
        std::string describe() const override { return store_.what_ + " " + store_.file_.string(); }
        bool exists(Copy copy) override
        {
            std::error_code ec;
            return std::filesystem::exists(path(copy), ec);
        }
        bool read(Copy copy, std::string& text, std::string& error) override
        {
            FileRead got = readRegularFile(path(copy), store_.maxBytes_);
            if (got.result == FileRead::Result::NotRegular)
                throw std::runtime_error(store_.what_ + " " + path(copy).string() + " is " + got.reason +
                                         "; nothing was read or moved");
            if (!got.ok()) {
                error = got.result == FileRead::Result::TooLarge ? got.reason : "cannot be read (" + got.reason + ")";
                return false;
            }
            text = std::move(got.text);
            return true;
        }
        std::string keepAside(Copy copy) override
        {
            if (store_.readOnly_) return "left it where it is";
            std::optional<std::filesystem::path> kept;
            std::string said = StoreFile::keepAside(path(copy), kept);
            if (copy == Copy::Current) store_.keptDamaged_ = kept;
            return said;
        }

    private:
        std::filesystem::path path(Copy copy) const
        {
            return copy == Copy::Current ? store_.file_ : store_.backupFile();
        }
        StoreFile& store_;
    };

    // Neither copy is ours to read or move if either is something else than a file: checked before
    // anything is moved, so the line that says so is true.
    for (const auto& copy : {file_, backupFile()})
        if (auto kind = notRegularFile(copy))
            throw std::runtime_error(what_ + " " + copy.string() + " is " + *kind +
                                     ", not a regular file; nothing was read or moved");
    FileCopies copies(*this);
    return loadStoreCopies(copies, read, startingAfresh);
}

bool StoreFile::write(const std::string& data)
{
    writer_.settle();  // what it had in hand is older than what is written now
    return writeText(data);
}

void StoreFile::writeSoonFrom(std::function<std::string()> makeText)
{
    writer_.post([this, makeText = std::move(makeText)] { return writeText(makeText()); });
}

void StoreFile::writeSoon(std::string data)
{
    writer_.post([this, data = std::move(data)] { return writeText(data); });
}

bool StoreFile::writeText(const std::string& data)
{
    if (readOnly_) return false;
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path().empty() ? "." : file_.parent_path(), ec);
    // A name of its own, made here and now (mkostemp opens it exclusively, mode 0600): a second
    // writer or a link planted in its place can never be written through.
    std::string tmp = file_.string() + kTemporarySuffix + "XXXXXX";
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return writeFailed("cannot write " + tmp + ": " + std::strerror(errno));
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        std::string reason = std::strerror(errno);
        ::unlink(tmp.c_str());
        return writeFailed("cannot write " + tmp + ": " + reason);
    }

    // The current file becomes the last good copy by a hard link, so the main name never vanishes.
    std::string lastGoodFault;
    if (std::filesystem::exists(file_, ec)) {
        // The link gets the unique ending mkostemp just reserved, so two writers never share it.
        const std::string backupTmp = backupFile().string() + kTemporarySuffix + tmp.substr(tmp.size() - 6);
        if (::link(file_.c_str(), backupTmp.c_str()) != 0) {
            lastGoodFault = std::strerror(errno);
        } else {
            if (::rename(backupTmp.c_str(), backupFile().c_str()) != 0) lastGoodFault = std::strerror(errno);
            // A rename between two links of one file does nothing and leaves the old name: drop it.
            ::unlink(backupTmp.c_str());
        }
    }
    if (::rename(tmp.c_str(), file_.c_str()) != 0) {
        std::string reason = std::strerror(errno);
        ::unlink(tmp.c_str());
        return writeFailed("cannot replace " + file_.string() + ": " + reason);
    }
    fsyncDirectory(file_.parent_path().empty() ? "." : file_.parent_path());
    // The save is made, but a damaged store would fall back to an older copy than the player thinks.
    if (!lastGoodFault.empty() && !lastGoodFailureReported_)
        sayLine("cannot keep the last good copy of " + file_.string() + " (" + lastGoodFault + "); the older one stays");
    lastGoodFailureReported_ = !lastGoodFault.empty();
    writeFailureReported_ = false;
    writeRefused_ = false;
    return true;
}

bool StoreFile::writeFailed(const std::string& reason)
{
    // The store retries at the end of every frame that changed it; one line is enough until it works.
    if (!writeFailureReported_) sayLine(reason);
    writeFailureReported_ = true;
    writeRefused_ = true;
    return false;
}

}  // namespace mh
