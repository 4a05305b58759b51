/*
 * Compares the draw list the screen already shows with the next one and finds the box of output
 * pixels to draw again. ShownFrame::change only computes; after drawing, the caller passes the
 * same list and change to drawn, which brings the remembered items up to date. Items are paired by
 * their place in the list, not by identity. Until drawn has taken in a whole change, and again
 * after forget, the answer is to draw everything.
 */
#include "draw/FrameChange.h"

#include <algorithm>
#include <cmath>

namespace mh {

namespace {

constexpr float kStillPixels = 0.5f;  // a corner that moved less than this has not visibly moved

// Rounds to the nearest byte: 0.5 and 0.501 both come to 128, so a fade step that small is no
// change.
int byteOf(float channel) { return static_cast<int>(std::lround(channel * 255.0f)); }

bool sameBytes(const Color& a, const Color& b)
{
    return byteOf(a.r) == byteOf(b.r) && byteOf(a.g) == byteOf(b.g) && byteOf(a.b) == byteOf(b.b) &&
           byteOf(a.a) == byteOf(b.a);
}

// Position and size are left out here; moved compares those with a tolerance.
bool samePicture(const DrawItem& a, const DrawItem& b)
{
    return a.kind == b.kind && a.name == b.name && a.uv == b.uv && a.bold == b.bold && a.anchor == b.anchor &&
           sameBytes(a.color, b.color);
}

// Moved by `limit` output pixels or more (any move at all with a limit of 0).
bool moved(const DrawItem& a, const DrawItem& b, float scale, float limit)
{
    // A limit of 0 needs the strict test, since d >= 0 would also hold for an item that stayed
    // put.
    auto past = [&](float from, float to) {
        const float d = std::fabs(from - to) * scale;
        return limit > 0 ? d >= limit : d > 0;
    };
    if (past(a.size, b.size)) return true;
    for (std::size_t i = 0; i < a.corners.size(); ++i)
        if (past(a.corners[i].x, b.corners[i].x) || past(a.corners[i].y, b.corners[i].y)) return true;
    return false;
}

}  // namespace

bool PixelBox::meets(const PixelBox& other) const
{
    return !empty() && !other.empty() && left < other.right && other.left < right && top < other.bottom &&
           other.top < bottom;
}

void PixelBox::add(const PixelBox& other)
{
    if (other.empty()) return;
    // Merging with the zeros of an empty box would stretch the result to the output's top-left
    // corner.
    if (empty()) {
        *this = other;
        return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

PixelBox pixelsOf(const DrawItem& item, const Letterbox& box)
{
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec2& corner : item.corners) {
        const Vec2 p = box.toOutput(corner);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // Text of size 40 at scale 1.5 gets 2 + 0.25 * 40 * 1.5 = 17 pixels on each side, other items
    // 2.
    float margin = 2;
    if (item.kind == DrawItem::Kind::TextLine) margin += 0.25f * item.size * box.scale;
    return {static_cast<int>(std::floor(x0 - margin)), static_cast<int>(std::floor(y0 - margin)),
            static_cast<int>(std::ceil(x1 + margin)), static_cast<int>(std::ceil(y1 + margin))};
}

FrameChange ShownFrame::change(const std::vector<DrawItem>& next, const Letterbox& box) const
{
    FrameChange change;
    change.box = box;
    // A different letterbox shifts the pixels of items that did not change themselves, so
    // comparing items would say nothing.
    if (!known_ || box.scale != box_.scale || box.left != box_.left || box.top != box_.top ||
        box.height != box_.height) {
        change.any = change.whole = true;
        return change;
    }
    const std::size_t common = std::min(items_.size(), next.size());
    for (std::size_t i = 0; i < common; ++i) {
        // The comparison is with what was last drawn, not with the last frame, so small steps add
        // up: at 0.2 pixels a frame the third frame reaches 0.6 and is drawn.
        if (samePicture(items_[i], next[i]) && !moved(items_[i], next[i], box.scale, kStillPixels)) continue;
        change.area.add(pixelsOf(items_[i], box));
        change.area.add(pixelsOf(next[i], box));
    }
    // Items past the common length have no partner: old ones must be drawn over, new ones drawn.
    for (std::size_t i = common; i < items_.size(); ++i) change.area.add(pixelsOf(items_[i], box));
    for (std::size_t i = common; i < next.size(); ++i) change.area.add(pixelsOf(next[i], box));
    // An item that moved a little and reaches into the area is drawn there at its new place, so
    // its old place must be drawn again too; that can widen the area for others in turn.
    for (bool grew = !change.area.empty(); grew;) {
        // Passes repeat until one leaves the area as it was. This ends because the area only grows
        // and cannot pass the union of the items' boxes.
        grew = false;
        for (std::size_t i = 0; i < common; ++i) {
            if (!moved(items_[i], next[i], box.scale, 0)) continue;
            const PixelBox was = pixelsOf(items_[i], box), is = pixelsOf(next[i], box);
            if (!was.meets(change.area) && !is.meets(change.area)) continue;
            PixelBox wider = change.area;
            wider.add(was);
            wider.add(is);
            if (wider.left != change.area.left || wider.top != change.area.top || wider.right != change.area.right ||
                wider.bottom != change.area.bottom) {
                change.area = wider;
                grew = true;
            }
        }
    }
    change.any = !change.area.empty();
    return change;
}

void ShownFrame::drawn(const std::vector<DrawItem>& next, const FrameChange& change)
{
    if (!change.any) return;
    if (change.whole || !known_) {
        items_ = next;
        box_ = change.box;
        known_ = true;
        return;
    }
    // The same test as in change: an item clear of the area keeps its old place, so its drift goes
    // on being measured from there. box_ needs no update, as a partial change has an equal box.
    const std::size_t common = std::min(items_.size(), next.size());
    for (std::size_t i = 0; i < common; ++i)
        if (pixelsOf(next[i], box_).meets(change.area) || pixelsOf(items_[i], box_).meets(change.area))
            items_[i] = next[i];
    items_.resize(next.size());
    for (std::size_t i = common; i < next.size(); ++i) items_[i] = next[i];
}

}  // namespace mh
