#pragma once

#include "scene/Geometry.h"
#include "scene/RectMath.h"

namespace mh {

// Fits the logical portrait screen into an output of any size, centred, keeping its shape; the
// bars left over stay dark. The screen takes the output's own shape between 9:16 and 9:21, so a
// tall phone is filled to its full height. Output pixels run from the top-left with y down,
// logical ones from the bottom-left with y up.
struct Letterbox {
    float height = kScreenHeight;  // logical height of the screen; it is always kScreenWidth wide
    float scale = 1;
    float left = 0;  // output pixels from the output's left edge to the screen's
    float top = 0;   // output pixels from the output's top edge to the screen's

    static Letterbox fit(float outputWidth, float outputHeight);

    Vec2 toOutput(Vec2 logical) const;
    Vec2 toLogical(Vec2 output) const;
    // Whether an output pixel falls on the screen rather than on a bar.
    bool onScreen(Vec2 output) const;
};

}  // namespace mh
