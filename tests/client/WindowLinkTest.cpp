#include "platform/StoreLock.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace mh {
namespace {

// The link buttons of the settings, tapped in the real window (SDL's dummy drivers): the address
// must reach the desktop's opener, here a stand-in xdg-open first on PATH that writes down its
// arguments and then stays, as a browser does.
TEST(WindowLinks, ALinkButtonStartsTheDesktopsOpenerWithTheAddressAlone)
{
    test::TempDir dir;
    auto opener =
        dir.write("bin/xdg-open", "#!/bin/sh\n"
                                  "echo $$ > \"$(dirname \"$0\")/pid\"\n"
                                  "printf 'argc=%s\\n' \"$#\" > \"$(dirname \"$0\")/args.tmp\"\n"
                                  "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$(dirname \"$0\")/args.tmp\"\n"
                                  "mv \"$(dirname \"$0\")/args.tmp\" \"$(dirname \"$0\")/args\"\n"
                                  "exec sleep 30\n");
    ::chmod(opener.c_str(), 0755);
    dir.write("links.txt", "wait 2.5\nkey Escape\nwait 0.3\ntap Settings/Options/Links/SDL\nwait 0.5\n");
    const auto store = dir / "preferences.json";
    const char* path = std::getenv("PATH");
    auto run = test::runGameIn(dir.path(),
                               {"--window", "360x640", "--no-ads", "--scene", "Game", "--script",
                                (dir / "links.txt").string(), "--prefs", store.string()},
                               {"PATH=" + (dir / "bin").string() + ":" + (path ? path : ""), "SDL_VIDEODRIVER=dummy",
                                "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(run.code, 0) << run.err;
    for (int i = 0; i < 500 && !std::filesystem::exists(dir / "bin/args"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(test::TempDir::read(dir / "bin/args"), "argc=1\nhttps://www.libsdl.org/\n");

    // The opener outlives the game; it must not hold the store's lock meanwhile.
    EXPECT_TRUE(StoreLock::tryAcquire(store)) << "the browser inherited the store's lock";
    if (std::string pid = test::TempDir::read(dir / "bin/pid"); !pid.empty()) ::kill(std::stoi(pid), SIGKILL);
}

}  // namespace
}  // namespace mh
