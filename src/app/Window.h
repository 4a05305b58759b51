#pragma once

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"

namespace mh {

// What a target adds to the command line: src/client has the window and draws screenshots; the
// command build for wasm (src/wasi) has neither and says so.

// The game in a window: SDL video, sound, mouse, touch and keys. Returns the exit code.
int runWindow(const CommandLine& cl);

// What the headless runner calls for a screenshot: draws the tree offscreen and writes a PNG.
// The picture is 720 x 1280 unless --window gives another size.
ScreenshotWriter offscreenScreenshots(const CommandLine& cl);

}  // namespace mh
