#include "platform/PreferencesFile.h"

#include "platform/RegularFile.h"
#include "platform/StoreCopies.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iostream>
#include <limits>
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

FilePreferences::FilePreferences(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path FilePreferences::backupFile() const
{
    auto p = file_;
    p += ".last-good";
    return p;
}

std::filesystem::path FilePreferences::defaultLocation()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home && *home ? home : ".") / ".local" / "share";
    }
    return base / "murkhollow" / "preferences.json";
}

std::optional<std::string> FilePreferences::unusableName(const std::filesystem::path& file)
{
    const std::string name = file.filename().string();
    if (name.empty()) return "preferences file " + file.string() + " names a folder, not a file";
    std::error_code ec;
    auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    while (!std::filesystem::exists(folder, ec) && folder.has_parent_path() && folder.parent_path() != folder)
        folder = folder.parent_path();
    long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = 255;
    const auto longest = static_cast<std::size_t>(nameMax) - std::min<std::size_t>(kLongestCompanionSuffix, nameMax);
    if (name.size() <= longest) return std::nullopt;
    return "preferences file name " + name.substr(0, 40) + "... is " + std::to_string(name.size()) +
           " characters long: its last good copy could not be kept beside it (at most " + std::to_string(longest) +
           " here)";
}

bool FilePreferences::readFile(const std::filesystem::path& path, PrefMap& out, std::string& error) const
{
    FileRead read = readRegularFile(path, kMaxSmallFileBytes);
    if (read.result == FileRead::Result::NotRegular)
        throw std::runtime_error("preferences file " + path.string() + " is " + read.reason +
                                 "; nothing was read or moved");
    if (!read.ok()) {
        error = read.result == FileRead::Result::TooLarge ? read.reason : "cannot be read (" + read.reason + ")";
        return false;
    }
    return parsePreferences(read.text, out, error);
}

// Moves a damaged file aside under a name of its own, never over an earlier one, and says where.
std::string FilePreferences::keepAside(const std::filesystem::path& damaged, std::optional<std::filesystem::path>& kept)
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

void FilePreferences::holdLock(StoreLock lock)
{
    lock_ = std::move(lock);
    std::error_code ec;
    const auto folder = file_.parent_path().empty() ? std::filesystem::path(".") : file_.parent_path();
    const std::string prefix = file_.filename().string() + kTemporarySuffix;
    std::vector<std::filesystem::path> stray;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
            stray.push_back(entry.path());
    }
    for (const auto& p : stray) std::filesystem::remove(p, ec);
}

void FilePreferences::load()
{
    // The file and its last good copy, as the damage handling that every store shares sees them.
    class FileCopies final : public StoreCopies {
    public:
        explicit FileCopies(FilePreferences& store) : store_(store) {}
        std::string describe() const override { return "preferences file " + store_.file_.string(); }
        bool exists(Copy copy) override
        {
            std::error_code ec;
            return std::filesystem::exists(path(copy), ec);
        }
        bool read(Copy copy, PrefMap& out, std::string& error) override
        {
            return store_.readFile(path(copy), out, error);
        }
        std::string keepAside(Copy copy) override
        {
            std::optional<std::filesystem::path> kept;
            std::string said = FilePreferences::keepAside(path(copy), kept);
            if (copy == Copy::Current) store_.keptDamaged_ = kept;
            return said;
        }

    private:
        std::filesystem::path path(Copy copy) const
        {
            return copy == Copy::Current ? store_.file_ : store_.backupFile();
        }
        FilePreferences& store_;
    };

    FileCopies copies(*this);
    LoadedStore loaded = loadStoreCopies(copies);
    replaceAll(std::move(loaded.values));
    if (loaded.restoredLastGood) flush();
    else markClean();
}

bool FilePreferences::write()
{
    writer_.settle();  // what it had in hand is older than what is written now
    return writeText(serializePreferences(values()));
}

bool FilePreferences::writeSoon()
{
    writer_.post([this, data = serializePreferences(values())] { return writeText(data); });
    return true;
}

bool FilePreferences::writeText(const std::string& data)
{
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
    if (std::filesystem::exists(file_, ec)) {
        auto backupTmp = backupFile();
        backupTmp += ".tmp";
        ::unlink(backupTmp.c_str());
        if (::link(file_.c_str(), backupTmp.c_str()) == 0) ::rename(backupTmp.c_str(), backupFile().c_str());
    }
    if (::rename(tmp.c_str(), file_.c_str()) != 0) {
        std::string reason = std::strerror(errno);
        ::unlink(tmp.c_str());
        return writeFailed("cannot replace " + file_.string() + ": " + reason);
    }
    fsyncDirectory(file_.parent_path().empty() ? "." : file_.parent_path());
    writeFailureReported_ = false;
    return true;
}

bool FilePreferences::writeFailed(const std::string& reason)
{
    // The store retries at the end of every frame that changed it; one line is enough until it works.
    if (!writeFailureReported_) std::cerr << "murkhollow: " << reason << "\n";
    writeFailureReported_ = true;
    return false;
}

}  // namespace mh
