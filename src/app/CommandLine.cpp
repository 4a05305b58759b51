/*
 * Turns the program's arguments into a CommandLine in one pass, then checks the values that have
 * limits. Options with a value pull in the next argument through a lambda that moves the loop's
 * index, and numbers go through parseNumber, which takes the whole text or throws. Words that are
 * not options gather in command, for a subcommand to read. Bad input ends in a
 * std::invalid_argument that names the option at fault.
 */
#include "app/CommandLine.h"

#include "platform/Printable.h"

#include <charconv>
#include <stdexcept>

namespace mh {

namespace {
// from_chars skips no spaces and takes no plus sign, so " 5" and "+5" fail. "12x" stops at the x,
// short of the end, and fails too. A number too large for T is refused through ec, as is a minus
// sign when T is unsigned.
template <typename T>
T parseNumber(const std::string& option, const std::string& text)
{
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty())
        throw std::invalid_argument(option + " needs a whole number, not '" + printable(text) + "'");
    return value;
}
}  // namespace

const char* usageText()
{
    return "usage: murkhollow [options]\n"
           "       murkhollow prefs list|get KEY|set KEY int|float|string VALUE [--change-type]|delete KEY\n"
           "                        [--prefs PATH]\n"
           "       murkhollow records list|show N|export FILE [--prefs PATH]\n"
           "       murkhollow simulate --runs N --seed S --bot newcomer|careful [--jobs J] [--easy]\n"
           "                           [--after-death] [--max-floor F] [--no-save-check] [--time-checks]\n"
           "                           [--out FILE] (see murkhollow simulate --help)\n"
           "\n"
           "  --headless          run without a window\n"
           "  --frames N          run N frames of 1/60 s (after the script, if one is given)\n"
           "  --seed S            seed the random source\n"
           "  --prefs PATH        use this preferences file\n"
           "  --scene NAME        start on this scene (default Title)\n"
           "  --script FILE       play timed input from FILE (see docs/scripting.md)\n"
           "  --log-feed          print every feed line: frame number, a tab, the message\n"
           "  --dump-tree FILE    write the whole tree as JSON at exit\n"
           "  --screenshot FILE   write the last frame as PNG\n"
           "  --layout-check      check every screenshot for hidden, clipped or too small texts and\n"
           "                      covered controls; each fault is one line, and the run exits 1\n"
           "  --window WxH        window size\n"
           "  --ad-game-id ID     advertising game id (seven digits; or MURKHOLLOW_AD_GAME_ID)\n"
           "  --no-ads            show no adverts\n"
           "  --assets DIR        read scenes and templates from DIR\n"
           "  --speed N           game speed 1, 2 or 3 (the window otherwise takes the settings' speed)\n"
           "  --help, --version\n";
}

// Splits at the first x: "450x800" gives 450 and 800, while "450x800x2" fails because "800x2" is
// no whole number. A side left empty fails in parseNumber.
std::pair<int, int> parseWindowSize(const std::string& text)
{
    auto x = text.find('x');
    if (x == std::string::npos)
        throw std::invalid_argument("--window takes WxH, such as 450x800, not '" + printable(text) + "'");
    int w = parseNumber<int>("--window", text.substr(0, x));
    int h = parseNumber<int>("--window", text.substr(x + 1));
    if (w < 90 || h < 90 || w > 8192 || h > 8192)
        throw std::invalid_argument("--window sizes run from 90 to 8192 pixels, not '" + printable(text) + "'");
    return {w, h};
}

CommandLine parseCommandLine(int argc, char** argv)
{
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves i onto the value, so the loop does not read it again as an option. Whatever comes
        // next is taken, even a word with dashes: "--frames -5" reads -5.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        // Known options are matched even after a command word. In "simulate --seed 7 --runs 3" the
        // seed becomes 7, while --runs and 3 join simulate in command. An unknown option throws
        // only while command is still empty. An option given twice keeps its last value.
        if (arg == "--help" || arg == "-h") cl.help = true;
        else if (arg == "--version") cl.version = true;
        else if (arg == "--headless") cl.headless = true;
        else if (arg == "--frames") cl.frames = parseNumber<long>(arg, value());
        else if (arg == "--seed") cl.seed = parseNumber<std::uint64_t>(arg, value());
        else if (arg == "--prefs") cl.prefsPath = value();
        else if (arg == "--scene") cl.scene = value();
        else if (arg == "--script") cl.script = value();
        else if (arg == "--log-feed") cl.logFeed = true;
        else if (arg == "--dump-tree") cl.dumpTree = value();
        else if (arg == "--screenshot") cl.screenshot = value();
        else if (arg == "--layout-check") cl.layoutCheck = true;
        else if (arg == "--window") cl.window = value();
        else if (arg == "--ad-game-id") cl.adGameId = value();
        else if (arg == "--no-ads") cl.noAds = true;
        else if (arg == "--assets") cl.assets = value();
        else if (arg == "--speed") cl.speed = parseNumber<int>(arg, value());
        else if (arg.rfind("--", 0) == 0 && cl.command.empty())
            throw std::invalid_argument("unknown option " + printable(arg));
        else cl.command.push_back(arg);
    }
    // The count is parsed as a signed number, so a minus sign gets this far and has to be refused
    // here.
    if (cl.frames && *cl.frames < 0) throw std::invalid_argument("--frames cannot be negative");
    // An empty name would put the store's files in the working folder under bare suffixes.
    if (cl.prefsPath && cl.prefsPath->empty()) throw std::invalid_argument("--prefs needs a file name, not ''");
    // Called only for its checks, so that a bad size fails before anything starts. The text is
    // kept and parsed again where the size is used.
    if (cl.window) parseWindowSize(*cl.window);
    if (cl.speed && (*cl.speed < 1 || *cl.speed > 3)) throw std::invalid_argument("--speed takes 1, 2 or 3");
    return cl;
}

}  // namespace mh
