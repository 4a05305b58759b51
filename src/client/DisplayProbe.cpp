/*
 * Finds out whether a window could be seen, and gives either no value or a one-line reason why
 * not. The check made before SDL starts reads the environment, splits the X display name into host
 * and number, and tries to connect to the matching local or TCP socket; it sends nothing and
 * closes the connection at once. The check made after SDL has started connects to nothing and
 * judges by the driver's name and the environment.
 */
#include "client/DisplayProbe.h"

#include "platform/Printable.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace mh {

namespace {

// Owns one descriptor, so each early return in connects() closes it. A failed ::socket() gives -1,
// which the destructor skips; a copy would close the same number twice.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Connects without blocking and waits at most `patience` for the answer.
bool connects(int family, const sockaddr* address, socklen_t length, std::chrono::milliseconds patience)
{
    Socket s(::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (s.fd() < 0) return false;
    if (::connect(s.fd(), address, length) == 0) return true;
    // EINPROGRESS means the attempt goes on in the background; another error, such as a missing
    // socket file, is already the answer.
    if (errno != EINPROGRESS) return false;
    pollfd p{s.fd(), POLLOUT, 0};
    if (::poll(&p, 1, static_cast<int>(patience.count())) != 1) return false;
    int error = 0;
    socklen_t size = sizeof error;
    // Being writable only says that the attempt has ended, a refusal included; SO_ERROR tells how
    // it ended.
    return ::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

// The X server of display `number` on this machine: its socket file, or the same name in Linux's
// abstract namespace, where servers listen as well.
bool localServerAnswers(int number, std::chrono::milliseconds patience)
{
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    for (bool abstract : {false, true}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t offset = abstract ? 1 : 0;  // an abstract name starts with a zero byte
        std::memcpy(address.sun_path + offset, path.data(), path.size());
        // Ends at the name's last byte: in an abstract name trailing zeros count, so the full
        // struct size would name another socket. Display 0 gives 17 bytes of path, 18 with the
        // leading zero.
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
        if (connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length, patience)) return true;
    }
    return false;
}

// Display 10 is TCP port 6010. The host's addresses are tried in turn until one accepts, with
// `patience` counted anew for each.
bool remoteServerAnswers(const std::string& host, int number, std::chrono::milliseconds patience)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(6000 + number);
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return false;
    bool answered = false;
    for (addrinfo* a = found; a && !answered; a = a->ai_next)
        answered = connects(a->ai_family, a->ai_addr, a->ai_addrlen, patience);
    ::freeaddrinfo(found);
    return answered;
}

}  // namespace

std::optional<std::string> unreachableXDisplay(const std::string& name, std::chrono::milliseconds patience)
{
    const std::string shown = "DISPLAY=" + printable(name);
    // The last colon splits the name, so a host with colons of its own stays whole: "::1:0" is
    // host "::1", display 0.
    const auto colon = name.rfind(':');
    if (colon == std::string::npos) return shown + " is not an X display name (such as :0)";
    const std::string host = name.substr(0, colon);
    const std::string rest = name.substr(colon + 1);
    int number = -1;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    // The upper bound keeps 6000 + number within 65535. Parsing stops at the first non-digit:
    // "1.0" gives display 1 and its screen suffix is ignored, while "1x" and an empty number are
    // refused.
    if (ec != std::errc{} || number < 0 || number > 59535 || (end != rest.data() + rest.size() && *end != '.'))
        return shown + " is not an X display name (such as :0)";
    const bool local = host.empty() || host == "unix" || host.ends_with("/unix");
    const bool answered = local ? localServerAnswers(number, patience) : remoteServerAnswers(host, number, patience);
    if (answered) return std::nullopt;
    return shown + ": no X server answers there";
}

namespace {
bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}
}  // namespace

std::optional<std::string> noVisibleDisplay(std::chrono::milliseconds patience)
{
    if (isSet("SDL_VIDEODRIVER") || isSet("WAYLAND_DISPLAY")) return std::nullopt;
    if (!isSet("DISPLAY")) return "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset)";
    return unreachableXDisplay(std::getenv("DISPLAY"), patience);
}

std::optional<std::string> invisibleVideoDriver(const char* driver)
{
    const std::string name = driver ? driver : "";
    if (isSet("SDL_VIDEODRIVER") || (name != "offscreen" && name != "dummy")) return std::nullopt;
    const char* display = std::getenv("DISPLAY");
    return "DISPLAY=" + printable(display ? display : "") + " did not take a window (SDL fell back to " +
           (name.empty() ? std::string("no driver") : name) + ")";
}

}  // namespace mh
