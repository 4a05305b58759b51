#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace mh {

// A timed input script (docs/scripting.md): one step per line, '#' starts a comment.
struct ScriptStep {
    enum class Kind { Wait, Frames, Tap, Enter, Exit, Screenshot, Key, Touch, Expect } kind;
    // What an Expect step asserts of the screen as it stands.
    enum class Claim { Scene, Active, Inactive, Text, NoText } claim = Claim::Scene;
    double seconds = 0;   // Wait
    long frames = 0;      // Frames
    std::string argument; // node path for Tap/Enter/Exit/Expect active, file for Screenshot, key name for Key,
                          // scene name or text for the other Expect claims
    float x = 0, y = 0;   // Touch: logical screen pixels from the top-left corner, as in a screenshot
    int line = 0;
};

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws ScriptError naming the source and line of the first bad step.
std::vector<ScriptStep> parseScript(const std::string& text, const std::string& source);
std::vector<ScriptStep> loadScript(const std::string& file);

}  // namespace mh
