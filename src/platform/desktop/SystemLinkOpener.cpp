#include "platform/desktop/SystemLinkOpener.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace mh {

bool SystemLinkOpener::open(const std::string& url)
{
    if (!isOpenableLink(url)) return false;
    std::string program = "xdg-open";
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    // Spawned straight from here: a fork of this process while the scene loader's thread holds a
    // lock could hang the child, and the game with it.
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // The opener may live as long as the browser; a thread of its own reaps it, so nobody waits for it
    // and no zombie is left behind.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}

}  // namespace mh
