#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mh {

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<long> frames;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> prefsPath;
    std::string scene = "Title";
    std::optional<std::string> script;
    bool logFeed = false;
    std::optional<std::string> dumpTree;
    std::optional<std::string> screenshot;
    bool layoutCheck = false;           // every screenshot is also read for texts and controls a player cannot see
    std::optional<std::string> window;  // "WxH"
    std::optional<std::string> adGameId;
    bool noAds = false;
    std::optional<std::string> assets;  // scenes and templates from another folder than the build's
    std::optional<int> speed;           // --speed 1..3: the game speed, whatever the settings say
    // The first word that is not an option ("prefs", "simulate") and the words after it.
    std::vector<std::string> command;
};

// Throws std::invalid_argument with a one-line reason.
CommandLine parseCommandLine(int argc, char** argv);
// "WxH" as two whole numbers from 90 to 8192; throws std::invalid_argument otherwise.
std::pair<int, int> parseWindowSize(const std::string& text);
const char* usageText();

}  // namespace mh
