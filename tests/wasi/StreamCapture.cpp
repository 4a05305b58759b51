/*
 * Captures std::cout and std::cerr by swapping each stream's buffer for one in memory and putting
 * the old one back on stop.
 */
#include "StreamCapture.h"

#include <iostream>
#include <memory>
#include <sstream>

namespace testing::internal {
namespace {

// One capture per stream at a time, as googletest's own allows.
struct Capture {
    std::ostream& stream;
    std::unique_ptr<std::stringbuf> text;
    std::streambuf* saved = nullptr;

    void start()
    {
        stream.flush();
        text = std::make_unique<std::stringbuf>();
        saved = stream.rdbuf(text.get());
    }
    std::string stop()
    {
        // Stopping with no capture running gives an empty string and leaves the stream alone.
        if (!text) return {};
        // Must come before text is freed, or the stream would go on writing to a destroyed buffer.
        stream.rdbuf(saved);
        std::string captured = text->str();
        text.reset();
        return captured;
    }
};

Capture& out()
{
    static Capture capture{std::cout};
    return capture;
}

Capture& err()
{
    static Capture capture{std::cerr};
    return capture;
}

}  // namespace

void CaptureStdout() { out().start(); }

std::string GetCapturedStdout() { return out().stop(); }

void CaptureStderr() { err().start(); }

std::string GetCapturedStderr() { return err().stop(); }

}  // namespace testing::internal
