#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mh {

// A file that only ever grows by whole lines: the records' journal of finished runs. An append is
// written after the last whole line and fsynced before it returns, so a kill leaves every line
// appended before it whole; a line cut short by a kill lies past the last whole one, is never read,
// and is cut off by the next append.
class JournalFile {
public:
    explicit JournalFile(std::filesystem::path file) : file_(std::move(file)) {}

    const std::filesystem::path& file() const { return file_; }
    bool exists() const;

    // Calls `line` for each whole line from byte `from` on, without its "\n", with the byte it
    // starts at; returns the byte after the last whole line. False, with the reason, when the
    // file cannot be read or is not a regular file.
    using LineReader = std::function<void(std::string_view line, std::uint64_t at)>;
    bool readFrom(std::uint64_t from, const LineReader& line, std::uint64_t& end, std::string& error) const;
    // The first `size` bytes of the file (fewer when it is shorter) and its size.
    bool readStart(std::size_t size, std::string& out, std::uint64_t& fileSize, std::string& error) const;
    // Whole lines ending before `end`, newest first: from the `skip`th newest on, at most `count`,
    // none of them starting before `first`. `starts` keeps the line starts found so far, newest first,
    // so that the next page goes on from there.
    std::vector<std::string> newestLines(std::uint64_t first, std::uint64_t end, std::uint64_t skip, std::size_t count,
                                         std::vector<std::uint64_t>& starts) const;

    // Writes `text` at byte `at`, cutting off whatever lies past it, and fsyncs.
    bool append(std::uint64_t at, const std::string& text, std::string& error);
    // Makes the file hold `text` and nothing else, by a temporary file renamed over it.
    bool replace(const std::string& text, std::string& error);

private:
    std::filesystem::path file_;
};

}  // namespace mh
