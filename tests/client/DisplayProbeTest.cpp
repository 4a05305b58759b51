/*
 * Probes X displays that do and do not have something behind them, then runs the game itself
 * against a dead one. A socket listening on a local port stands in for a server, and a search
 * finds a display number nobody uses. Both probing functions return a reason when they refuse and
 * nothing when they accept, so a value here means failure. The tests depend on the environment:
 * one changes SDL_VIDEODRIVER and puts it back, another passes variables to a child process.
 */
#include "client/DisplayProbe.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace mh {
namespace {

// The wait handed to each probe made directly from these tests.
constexpr std::chrono::milliseconds kPatience{500};

// A display number with no X server on this machine, neither a socket file nor a TCP port.
int unusedDisplay()
{
    for (int n = 4711; n < 4800; ++n)
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
            unreachableXDisplay("127.0.0.1:" + std::to_string(n), kPatience))
            return n;
    // Callers must assert on this before they build a display name from it.
    return -1;
}

// Something listening on 127.0.0.1 at an X display's port, as a server on another host would.
class ListeningPort {
public:
    ListeningPort()
    {
        // Nothing here accepts a connection or speaks the X protocol. The system completes a
        // connection to a listening socket by itself, and that alone must count as an answer.
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        for (int n = 4811; n < 4900 && display_ < 0; ++n) {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            // Display n is served over TCP at port 6000 + n, so 4811 listens at 10811. If that
            // port is taken, bind fails and the loop tries the next number.
            address.sin_port = htons(static_cast<std::uint16_t>(6000 + n));
            if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 4) == 0)
                display_ = n;
        }
    }
    ~ListeningPort() { ::close(fd_); }
    // A copy would close the same descriptor a second time.
    ListeningPort(const ListeningPort&) = delete;
    ListeningPort& operator=(const ListeningPort&) = delete;
    int display() const { return display_; }

private:
    int fd_ = -1;
    // Stays -1 when no port in the range could be had.
    int display_ = -1;
};

TEST(DisplayProbe, OnlyADisplayWithAServerBehindItAnswers)
{
    // Must outlive the loop below, since its destructor closes the port. Its numbers start at
    // 4811, clear of the 4711 to 4799 that unusedDisplay searches.
    ListeningPort server;
    const int unused = unusedDisplay();
    ASSERT_GE(server.display(), 0) << "no free port to listen on";
    ASSERT_GE(unused, 0) << "no unused display number";
    const struct {
        const char* name;
        std::string display;
        bool answers;
    } cases[] = {
        {"a listening host", "127.0.0.1:" + std::to_string(server.display()), true},
        {"the same with a screen number", "127.0.0.1:" + std::to_string(server.display()) + ".0", true},
        {"a host where nothing listens", "127.0.0.1:" + std::to_string(unused), false},
        {"a local display with no server", ":" + std::to_string(unused), false},
        {"the same through unix:", "unix:" + std::to_string(unused), false},
        {"a host that does not exist", "no-such-host.invalid:0", false},
        {"no display number", "localhost", false},
        {"a display number that is not one", ":zero", false},
        {"nothing at all", "", false},
    };
    for (const auto& c : cases) {
        const auto why = unreachableXDisplay(c.display, kPatience);
        EXPECT_EQ(!why.has_value(), c.answers) << c.name << ": " << why.value_or("answers");
        if (why) {
            // A refusal has to name the variable, so that the player knows what to change.
            EXPECT_NE(why->find("DISPLAY="), std::string::npos) << c.name << ": " << *why;
        }
    }
}

// SDL's fallback to drawing nowhere is refused unless SDL_VIDEODRIVER asked for it.
TEST(DisplayProbe, AnOffscreenDriverIsOnlyTakenWhenAskedFor)
{
    const char* saved = std::getenv("SDL_VIDEODRIVER");
    // Copied at once, because changing the environment may invalidate the pointer from getenv.
    // After that, saved serves only to tell a variable that was unset from one set to an empty
    // string.
    const std::string kept = saved ? saved : "";
    ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_TRUE(invisibleVideoDriver("offscreen").has_value());
    EXPECT_TRUE(invisibleVideoDriver("dummy").has_value());
    EXPECT_FALSE(invisibleVideoDriver("x11").has_value());
    EXPECT_FALSE(invisibleVideoDriver("wayland").has_value());
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_FALSE(invisibleVideoDriver("offscreen").has_value());
    // Tests in the same process share the environment, so the old state is restored, including the
    // variable's absence.
    if (saved) ::setenv("SDL_VIDEODRIVER", kept.c_str(), 1);
    else ::unsetenv("SDL_VIDEODRIVER");
}

// The window with DISPLAY naming a display nobody serves stops at once with one line, instead of
// SDL's fallback: a game played in a window drawn nowhere.
TEST(DisplayProbe, TheWindowOnADisplayWithNoServerStopsInOneLine)
{
    const int unused = unusedDisplay();
    ASSERT_GE(unused, 0);
    test::TempDir dir;
    // The empty variables keep the developer's own Wayland session or chosen driver from reaching
    // the game, the dummy audio driver spares it a sound device, and the preferences stay in the
    // temporary folder.
    auto run = test::runGameIn(dir.path(), {"--prefs", (dir / "preferences.json").string()},
                               {"DISPLAY=:" + std::to_string(unused), "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=",
                                "SDL_AUDIODRIVER=dummy"},
                               20);
    // A run that has to be cut off would mean the game went on playing without a visible window.
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.errLines(), 1) << run.err;
    EXPECT_NE(run.err.find("DISPLAY=:" + std::to_string(unused) + ": no X server answers there"), std::string::npos)
        << run.err;
}

}  // namespace
}  // namespace mh
