/*
 * Turns the text of a script into a list of steps, one for each line that is not blank or a
 * comment, in the order written. `loadScript` reads the file and hands its text to `parseScript`,
 * with the file name as the source used in messages. The first bad line throws a ScriptError, so a
 * caller gets the whole script or nothing. The steps are only built here, not carried out.
 */
#include "app/Script.h"

#include "app/KeyMap.h"
#include "platform/NumberText.h"
#include "platform/Printable.h"
#include "platform/RegularFile.h"
#include "scene/RectMath.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace mh {

namespace {
// The carriage return is in the set because getline splits on the line feed alone, so lines from a
// CRLF file would otherwise end in one.
std::string trim(const std::string& s)
{
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}
}  // namespace

std::vector<ScriptStep> parseScript(const std::string& text, const std::string& source)
{
    std::vector<ScriptStep> steps;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        // A comment starts at a '#' that begins a word; "#2" after a '/' is a child index.
        for (std::size_t i = 0; i < raw.size(); ++i) {
            // In "tap Row/#2 # second card" the first '#' follows a slash and stays; the second
            // follows a space and cuts the line there.
            if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
                raw.resize(i);
                break;
            }
        }
        std::string line = trim(raw);
        // Blank and comment lines are skipped after being counted, so the numbers in messages
        // match the file.
        if (line.empty()) continue;
        auto space = line.find_first_of(" \t");
        std::string verb = line.substr(0, space);
        std::string arg = space == std::string::npos ? "" : trim(line.substr(space));
        // This always throws, so the code after each check can rely on the argument being good.
        auto fail = [&](const std::string& why) {
            throw ScriptError(printable(source, 400) + ":" + std::to_string(lineNumber) + ": " + printable(why, 400));
        };

        ScriptStep step{};
        step.line = lineNumber;
        if (verb == "wait") {
            step.kind = ScriptStep::Kind::Wait;
            double v = 0;
            auto [end, ec] = readNumber(arg.data(), arg.data() + arg.size(), v);
            // The number must fill the whole argument, so "2s" is refused. NaN needs the finite
            // test, since it would pass both range comparisons.
            if (ec != std::errc{} || end != arg.data() + arg.size() || !std::isfinite(v) || v < 0 || v > 86400)
                fail("wait takes seconds between 0 and 86400, found '" + arg + "'");
            step.seconds = v;
        } else if (verb == "frames") {
            step.kind = ScriptStep::Kind::Frames;
            long v = 0;
            // "1.5" stops at the point and is refused, as is an empty argument; 0 is allowed.
            auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), v);
            if (ec != std::errc{} || end != arg.data() + arg.size() || v < 0 || v > 10'000'000)
                fail("frames takes a whole number up to 10000000, found '" + arg + "'");
            step.frames = v;
        } else if (verb == "tap" || verb == "enter" || verb == "exit") {
            step.kind = verb == "tap" ? ScriptStep::Kind::Tap
                                      : (verb == "enter" ? ScriptStep::Kind::Enter : ScriptStep::Kind::Exit);
            // The argument is the whole rest of the line, so a path may contain spaces.
            if (arg.empty()) fail(verb + " needs a node path");
            step.argument = arg;
        } else if (verb == "key") {
            step.kind = ScriptStep::Kind::Key;
            if (canonicalKey(arg).empty())
                fail("key needs a mapped key (0-9, Q W E R, C, D, I, M, T, Space, Escape, Return, Left, Right), found '" + arg + "'");
            // The canonical form is stored, not the spelling in the script.
            step.argument = canonicalKey(arg);
        } else if (verb == "touch") {
            step.kind = ScriptStep::Kind::Touch;
            std::istringstream words(arg);
            float x = -1, y = -1;
            std::string extra;
            // The third read has to fail: "touch 10 20 30" is refused for the extra word, and
            // "touch 10" for the missing y. Both edges of each range are allowed.
            if (!(words >> x >> y) || (words >> extra) || !(x >= 0 && x <= kScreenWidth) ||
                !(y >= 0 && y <= kTallestScreenHeight))
                fail("touch takes x and y in screen pixels (0-720, 0-1280 from the top-left, up to 1680 on a tall "
                     "screen), found '" +
                     arg + "'");
            step.x = x;
            step.y = y;
        } else if (verb == "screenshot") {
            step.kind = ScriptStep::Kind::Screenshot;
            if (arg.empty()) fail("screenshot needs a file name");
            step.argument = arg;
        } else if (verb == "expect") {
            step.kind = ScriptStep::Kind::Expect;
            static const std::pair<const char*, ScriptStep::Claim> kClaims[] = {
                {"scene", ScriptStep::Claim::Scene},   {"active", ScriptStep::Claim::Active},
                {"inactive", ScriptStep::Claim::Inactive}, {"text", ScriptStep::Claim::Text},
                {"no text", ScriptStep::Claim::NoText}};
            bool known = false;
            for (const auto& [word, claim] : kClaims) {
                // The space added to the word keeps "text" from matching a longer word such as
                // "textual". Matching starts at the beginning, so "no text Game Over" misses "text
                // " and becomes NoText with "Game Over".
                const std::string prefix = std::string(word) + " ";
                if (arg.rfind(prefix, 0) != 0) continue;
                std::string rest = trim(arg.substr(prefix.size()));
                if (rest.empty()) break;
                step.claim = claim;
                step.argument = std::move(rest);
                known = true;
                break;
            }
            if (!known)
                fail("expect takes 'scene NAME', 'active PATH', 'inactive PATH', 'text WORDS' or 'no text WORDS', "
                     "found '" + arg + "'");
        } else {
            fail("unknown step '" + verb + "'");
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

std::vector<ScriptStep> loadScript(const std::string& file)
{
    // The size is bounded, and a failed read throws the same type as a bad line, so callers handle
    // one kind of error.
    FileRead read = readRegularFile(file, kMaxSmallFileBytes);
    if (!read.ok()) throw ScriptError(printable(file, 400) + ": cannot be read: " + read.reason);
    return parseScript(read.text, file);
}

}  // namespace mh
