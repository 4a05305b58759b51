#pragma once

namespace mh {

// How much the screen moves: all of it, only what fades (no travel, no shake), or nothing.
enum class MotionLevel { Full, Reduced, Off };

inline constexpr const char* kMotionLevelKey = "MotionLevel";

// The store's "MotionLevel": 0 full (the default), 1 reduced, 2 off; anything else reads as full.
inline MotionLevel motionLevelFrom(int stored)
{
    if (stored == 1) return MotionLevel::Reduced;
    if (stored == 2) return MotionLevel::Off;
    return MotionLevel::Full;
}

}  // namespace mh
