#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace mh {

// What reading a file the game was pointed at came to. A store, a script or a scene named on the
// command line may be anything: a pipe would hang the read, a device would never end it.
struct FileRead {
    enum class Result { Read, Missing, NotRegular, TooLarge, Failed };
    Result result = Result::Failed;
    std::string text;    // the whole file, when read
    std::string reason;  // why not, in a few words ("a named pipe, not a regular file")
    bool ok() const { return result == Result::Read; }
};

// Reads the whole of a regular file (a link to one is followed) of at most `maxBytes`, without
// ever blocking on or reading from anything else: a folder, a pipe, a socket or a device.
FileRead readRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

// What the file is when it is there and not a regular file (a link to one is followed): "a folder",
// "a named pipe", "a socket", "a device"; nothing when it is a regular file or is not there.
std::optional<std::string> notRegularFile(const std::filesystem::path& file);

// Most that a store or a script may hold; anything bigger is damage, not a game's data.
inline constexpr std::size_t kMaxSmallFileBytes = 4u << 20;
// Most that a scene, a template or an include may hold.
inline constexpr std::size_t kMaxSceneFileBytes = 16u << 20;

}  // namespace mh
