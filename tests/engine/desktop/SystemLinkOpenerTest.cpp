/*
 * Checks which links the desktop opener accepts and how an accepted one reaches the external
 * program. The fixture puts a shell script in place of xdg-open, and the script dumps its argument
 * count and arguments into a log that the tests compare with the address they passed. PATH and the
 * working directory belong to the whole process, so the fixture saves both when it is built and
 * restores them in TearDown.
 */
#include "platform/desktop/SystemLinkOpener.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace mh {
namespace {

// Puts a stand-in xdg-open first on PATH that writes its arguments, one per line, to a file.
struct FakeOpener : ::testing::Test {
    test::TempDir dir;
    std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    std::filesystem::path log = dir / "opened.txt";
    std::filesystem::path savedDirectory = std::filesystem::current_path();

    void SetUp() override
    {
        // Written under another name and then renamed, so the log never exists half written and
        // waitForLog can take its existence as the end of the output.
        auto script =
            dir.write("bin/xdg-open",
                      "#!/bin/sh\n"
                      "{ printf 'argc=%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$0.out\"\n"
                      "mv \"$0.out\" \"" +
                          log.string() + "\"\n");
        ::chmod(script.c_str(), 0755);
        ::setenv("PATH", ((dir / "bin").string() + ":" + savedPath).c_str(), 1);
    }
    void TearDown() override
    {
        ::setenv("PATH", savedPath.c_str(), 1);
        std::filesystem::current_path(savedDirectory);
    }

    // The opener runs detached; wait for its whole output to appear.
    std::string waitForLog() const
    {
        // Gives up after 500 waits of 10 ms, about five seconds, and then reads whatever is there.
        for (int i = 0; i < 500 && !std::filesystem::exists(log); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return test::TempDir::read(log);
    }
};

TEST_F(FakeOpener, TheAddressReachesTheOpenerAsOneArgumentAndNoShellReadsIt)
{
    SystemLinkOpener opener;
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_FALSE(opener.open("https://example.com/a b"));

    // ${IFS} gives a shell its separator without a literal space, which the opener refuses above.
    const std::string url = "https://example.com/?q=$(touch${IFS}pwned)&a=`id`;b|c";
    std::filesystem::current_path(dir.path());  // where a shell would have run `touch`
    ASSERT_TRUE(opener.open(url));
    EXPECT_EQ(waitForLog(), "argc=1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST_F(FakeOpener, WithNoOpenerOnThePathTheLinkIsRefused)
{
    ::setenv("PATH", (dir / "empty").string().c_str(), 1);
    SystemLinkOpener opener;
    EXPECT_FALSE(opener.open("https://example.com"));
}

}  // namespace
}  // namespace mh
