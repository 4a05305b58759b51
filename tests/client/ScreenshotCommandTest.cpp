/*
 * Runs the built program through the shell and checks the PNG files it leaves behind, reading the
 * width and height straight from their header bytes. Each run must exit with 0 before its file is
 * opened, and the files live in a temporary directory.
 */
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace mh {
namespace {

std::uint32_t readBE(const std::string& b, std::size_t at)
{
    // Goes through unsigned char because char may be signed: the low byte of 720 is 0xD0, which
    // would otherwise widen to 0xFFFFFFD0 and spoil the result.
    auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// Gives 0 only when the program succeeds. The shell splits the arguments, so paths in them must
// hold no spaces.
int run(const std::string& arguments)
{
    return std::system((std::string(MURKHOLLOW_BINARY) + " " + arguments + " >/dev/null 2>&1").c_str());
}

// The headless binary draws with the client's code: --screenshot and the script's screenshot step
// write PNGs of the size --window asks for, with no display at all.
TEST(ScreenshotCommand, HeadlessRunsWritePicturesOfTheAskedSize)
{
    test::TempDir dir;
    dir.write("shots.txt", "wait 0.2\nscreenshot " + (dir / "early.png").string() + "\nwait 0.2\n");
    struct Case {
        std::string arguments;
        std::string file;
        std::uint32_t width, height;
    } cases[] = {
        {"--scene Title --frames 3 --screenshot " + (dir / "title.png").string(), "title.png", 720, 1280},
        {"--scene Game --frames 3 --window 360x640 --screenshot " + (dir / "small.png").string(), "small.png", 360,
         640},
        {"--scene Title --script " + (dir / "shots.txt").string(), "early.png", 720, 1280},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(run("--headless --no-ads --seed 2 --prefs " + (dir / "prefs").string() + " " + c.arguments), 0)
            << c.arguments;
        std::string png = test::TempDir::read(dir / c.file);
        ASSERT_GT(png.size(), 24u) << c.file;
        EXPECT_EQ(png.substr(1, 3), "PNG") << c.file;
        EXPECT_EQ(readBE(png, 16), c.width) << c.file;
        EXPECT_EQ(readBE(png, 20), c.height) << c.file;
    }
    EXPECT_NE(run("--headless --window 12x7 --frames 1"), 0) << "a window size out of range is refused";
}

}  // namespace
}  // namespace mh
