#pragma once

#include "app/CommandLine.h"

#include <functional>
#include <string>

namespace mh {

class SceneTree;

// The game in a window: SDL video, sound, mouse, touch and keys. Returns the exit code.
int runWindow(const CommandLine& cl);

// What the headless runner calls for a screenshot: draws the tree offscreen and writes a PNG.
// The picture is 720 x 1280 unless --window gives another size.
std::function<bool(SceneTree&, const std::string&)> offscreenScreenshots(const CommandLine& cl);

}  // namespace mh
