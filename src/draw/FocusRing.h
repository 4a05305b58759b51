#pragma once

#include "draw/DrawList.h"
#include "draw/Palette.h"

#include <array>
#include <vector>

namespace mh {

// The focus ring's colour and width in logical pixels: a bright band just outside the control.
inline constexpr float kFocusRingWidth = 6;
inline constexpr Color kFocusRingColor = palette::Gold;

// Appends the ring around a control whose box has these corners (bottom-left, bottom-right,
// top-right, top-left, as a draw item's): four bands along its sides, turned with it, drawn last
// so that nothing covers it.
void appendFocusRing(std::vector<DrawItem>& items, const std::array<Vec2, 4>& corners);

}  // namespace mh
