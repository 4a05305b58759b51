#include "draw/FocusRing.h"

#include <cmath>

namespace mh {

namespace {

struct Side {
    Vec2 unit;
    float length;
};

Side side(Vec2 from, Vec2 to)
{
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0) return {{0, 0}, 0};
    return {{dx / length, dy / length}, length};
}

}  // namespace

void appendFocusRing(std::vector<DrawItem>& items, const std::array<Vec2, 4>& corners)
{
    // Laid out along the control's own sides (u along the bottom, v up the left), so that the bands
    // turn with it and an upright control gets upright bands.
    const Side u = side(corners[0], corners[1]);
    const Side v = side(corners[0], corners[3]);
    const float t = kFocusRingWidth, w = u.length, h = v.length;
    auto at = [&](float x, float y) {
        return Vec2{corners[0].x + u.unit.x * x + v.unit.x * y, corners[0].y + u.unit.y * x + v.unit.y * y};
    };
    struct Band {
        float x0, y0, x1, y1;
    };
    const Band bands[] = {{-t, -t, w + t, 0}, {-t, h, w + t, h + t}, {-t, 0, 0, h}, {w, 0, w + t, h}};
    for (const Band& b : bands) {
        DrawItem band;
        band.kind = DrawItem::Kind::Quad;
        band.role = DrawItem::Role::Decoration;
        band.color = kFocusRingColor;
        band.corners = {at(b.x0, b.y0), at(b.x1, b.y0), at(b.x1, b.y1), at(b.x0, b.y1)};
        items.push_back(band);
    }
}

}  // namespace mh
