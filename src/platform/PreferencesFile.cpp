#include "platform/PreferencesFile.h"

#include "platform/RegularFile.h"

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
constexpr const char* kFormatKey = "murkhollow-preferences";
constexpr int kFormatVersion = 1;

std::string formatFloat(float f)
{
    if (!std::isfinite(f)) return "0.0";  // JSON has no infinities; a store never needs one
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    std::string s(buf, end);
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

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

std::string timestamp()
{
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}
}  // namespace

std::string serializePreferences(const PrefMap& values)
{
    std::string out = "{\n  \"";
    out += kFormatKey;
    out += "\": " + std::to_string(kFormatVersion) + ",\n  \"keys\": {";
    bool first = true;
    for (const auto& [key, value] : values) {
        out += first ? "\n    " : ",\n    ";
        first = false;
        out += nlohmann::json(key).dump() + ": ";
        if (auto* i = std::get_if<std::int32_t>(&value)) {
            out += "{\"int\": " + std::to_string(*i) + "}";
        } else if (auto* f = std::get_if<float>(&value)) {
            out += "{\"float\": " + formatFloat(*f) + "}";
        } else {
            out += "{\"string\": " + nlohmann::json(std::get<std::string>(value)).dump() + "}";
        }
    }
    out += first ? "}\n}\n" : "\n  }\n}\n";
    return out;
}

bool parsePreferences(std::string_view text, PrefMap& out, std::string& error)
{
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON (truncated or damaged)";
        return false;
    }
    if (!doc.is_object() || !doc.contains(kFormatKey) || !doc[kFormatKey].is_number_integer()) {
        error = "not a preferences file (no \"murkhollow-preferences\" version)";
        return false;
    }
    if (doc[kFormatKey].get<long long>() != kFormatVersion) {
        error = "unknown preferences format version " + doc[kFormatKey].dump();
        return false;
    }
    if (!doc.contains("keys") || !doc["keys"].is_object()) {
        error = "no \"keys\" object";
        return false;
    }
    PrefMap values;
    for (const auto& [key, wrapped] : doc["keys"].items()) {
        if (!wrapped.is_object() || wrapped.size() != 1) {
            error = "key \"" + key + "\" is not written as {\"int\"|\"float\"|\"string\": value}";
            return false;
        }
        // Copied out of the iterator: a key bound through a temporary items() proxy dangles.
        const std::string type = wrapped.begin().key();
        const nlohmann::json& value = wrapped.begin().value();
        if (type == "int" && value.is_number_integer()) {
            long long v = value.get<long long>();
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
                error = "key \"" + key + "\" holds an integer outside 32 bits";
                return false;
            }
            values.emplace(key, static_cast<std::int32_t>(v));
        } else if (type == "float" && value.is_number()) {
            // Below this every double rounds to a finite float (halfway from the largest to 2^128):
            // the largest float itself is written as 3.4028235e+38, a little above it as a double.
            constexpr double kFloatLimit = 0x1.ffffffp127;
            double v = value.get<double>();
            if (!(std::fabs(v) < kFloatLimit)) {
                error = "key \"" + key + "\" holds a number outside the float range";
                return false;
            }
            values.emplace(key, static_cast<float>(v));
        } else if (type == "string" && value.is_string()) {
            values.emplace(key, value.get<std::string>());
        } else {
            error = "key \"" + key + "\" has a value of the wrong type for \"" + type + "\"";
            return false;
        }
    }
    out = std::move(values);
    return true;
}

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
    auto base = damaged;
    base += ".damaged-" + timestamp();
    auto target = base;
    for (int n = 2; std::filesystem::exists(target, ec); ++n) {
        target = base;
        target += "-" + std::to_string(n);
    }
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
    std::error_code ec;
    PrefMap values;
    std::string error;
    const bool mainExists = std::filesystem::exists(file_, ec);
    if (mainExists && readFile(file_, values, error)) {
        replaceAll(std::move(values));
        markClean();
        return;
    }

    const auto backup = backupFile();
    const bool backupExists = std::filesystem::exists(backup, ec);
    if (!mainExists && !backupExists) {  // the first start: nothing was ever saved
        replaceAll({});
        markClean();
        return;
    }

    // Whatever went wrong, the player hears about it in one line and the game starts.
    std::string report = "murkhollow: preferences file " + file_.string();
    if (mainExists) report += " is damaged (" + error + "); " + keepAside(file_, keptDamaged_);
    else report += " is missing";

    if (backupExists) {
        PrefMap backupValues;
        std::string backupError;
        if (readFile(backup, backupValues, backupError)) {
            replaceAll(std::move(backupValues));
            std::cerr << report << "; restored the last good copy\n";
            flush();
            return;
        }
        std::optional<std::filesystem::path> keptBackup;
        report += "; its last good copy is damaged too (" + backupError + "); " + keepAside(backup, keptBackup);
    }
    std::cerr << report << "; starting with empty preferences\n";
    replaceAll({});
    markClean();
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
