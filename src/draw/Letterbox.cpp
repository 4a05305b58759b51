/*
 * Finds where the logical screen lies in an output and converts points between the two, flipping y
 * on the way.
 */
#include "draw/Letterbox.h"

#include "scene/RectMath.h"

#include <algorithm>

namespace mh {

Letterbox Letterbox::fit(float outputWidth, float outputHeight)
{
    Letterbox box;
    // An output without area keeps the default scale of 1, so toLogical does not divide by 0.
    if (outputWidth <= 0 || outputHeight <= 0) return box;
    box.height = screenHeightFor(outputWidth, outputHeight);
    // The smaller ratio keeps the whole screen inside; what is left over is halved into equal
    // bars.
    box.scale = std::min(outputWidth / kScreenWidth, outputHeight / box.height);
    box.left = (outputWidth - kScreenWidth * box.scale) / 2;
    box.top = (outputHeight - box.height * box.scale) / 2;
    return box;
}

Vec2 Letterbox::toOutput(Vec2 logical) const { return {left + logical.x * scale, top + (height - logical.y) * scale}; }

Vec2 Letterbox::toLogical(Vec2 output) const { return {(output.x - left) / scale, height - (output.y - top) / scale}; }

bool Letterbox::onScreen(Vec2 output) const
{
    Vec2 p = toLogical(output);
    return p.x >= 0 && p.x <= kScreenWidth && p.y >= 0 && p.y <= height;
}

}  // namespace mh
