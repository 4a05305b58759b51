#include "app/Window.h"

#include <iostream>

namespace mh {

// The wasm command build runs under node, for tests: no display to open a window on and no painter
// to draw a screenshot with. The game itself is played in the browser (src/web).
int runWindow(const CommandLine&)
{
    std::cerr << "murkhollow: this build has no window; use --headless, simulate or prefs\n";
    return 2;
}

ScreenshotWriter offscreenScreenshots(const CommandLine&) { return {}; }

}  // namespace mh
