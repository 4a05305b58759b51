#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace mh {

// Whether an X display name (":0", "unix:1.0", "host:10") has a server that takes a connection
// within `patience`: empty when one does, else the one-line reason why not. A server on another
// host that does not answer would otherwise hold the window's start-up for minutes.
std::optional<std::string> unreachableXDisplay(const std::string& name, std::chrono::milliseconds patience);

// Before the window opens: the reason no window could be seen, or empty. SDL falls back to a
// window that is drawn nowhere when it reaches no display; that is only right when asked for
// (SDL_VIDEODRIVER), so without a Wayland display the X display must answer.
std::optional<std::string> noVisibleDisplay(std::chrono::milliseconds patience);

// After SDL has started: the reason the window would be drawn nowhere (SDL fell back to its
// offscreen or dummy driver without being asked to), or empty.
std::optional<std::string> invisibleVideoDriver(const char* driver);

}  // namespace mh
