/*
 * Works out where a node's rect lands on the logical screen and tests points against it. boxOf
 * gathers a node's ancestors and applies childBox from the root down, starting from the screen
 * box; childBox composes the parent's map with the rect's own through Affine2::then.
 * NodeBox::contains goes the other way, taking a screen point back into the rect's space through
 * the inverse.
 */
#include "scene/RectMath.h"

#include "scene/Node.h"
#include "scene/SceneTree.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace mh {

Affine2 Affine2::then(const Affine2& m) const
{
    return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
            b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
}

std::optional<Affine2> Affine2::inverse() const
{
    float det = a * d - b * c;
    // A rect scaled to zero or turned edge-on collapses to a line or point and has no inverse;
    // contains then answers false.
    if (std::fabs(det) < 1e-9f) return std::nullopt;
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return Affine2{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

float Affine2::scaleX() const { return std::hypot(a, b); }
float Affine2::scaleY() const { return std::hypot(c, d); }

bool NodeBox::contains(Vec2 p) const
{
    auto inv = toScreen.inverse();
    if (!inv) return false;
    Vec2 local = inv->apply(p);
    // A size comes out negative when the min and max edges cross, so the bounds are sorted before
    // the test.
    float x0 = std::fmin(0.0f, size.x), x1 = std::fmax(0.0f, size.x);
    float y0 = std::fmin(0.0f, size.y), y1 = std::fmax(0.0f, size.y);
    return local.x >= x0 && local.x <= x1 && local.y >= y0 && local.y <= y1;
}

float screenHeightFor(float outputWidth, float outputHeight)
{
    // The negated tests catch NaN as well as zero. An output of 1080 by 2400 gives 720 * 2400 /
    // 1080 = 1600.
    if (!(outputWidth > 0) || !(outputHeight > 0)) return kScreenHeight;
    return std::clamp(kScreenWidth * outputHeight / outputWidth, kScreenHeight, kTallestScreenHeight);
}

NodeBox screenBox(Vec2 size) { return {{}, size}; }

NodeBox screenBoxOf(const Node& node) { return node.tree() ? screenBox(node.tree()->screenSize()) : screenBox(); }

NodeBox childBox(const NodeBox& parent, const RectLayout& rect)
{
    const Vec2 ps = parent.size;
    Vec2 min{rect.anchorMin.x * ps.x + rect.offsetMin.x, rect.anchorMin.y * ps.y + rect.offsetMin.y};
    Vec2 max{rect.anchorMax.x * ps.x + rect.offsetMax.x, rect.anchorMax.y * ps.y + rect.offsetMax.y};
    Vec2 size{max.x - min.x, max.y - min.y};
    Vec2 centre{(min.x + max.x) / 2, (min.y + max.y) / 2};

    constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;
    Vec3 euler = rect.eulerAngles();
    // A quarter turn about x or y leaves the rect edge-on; float cosines only come near zero.
    auto flat = [](float c) { return std::fabs(c) < 1e-5f ? 0.0f : c; };
    float sx = rect.scale.x * flat(std::cos(euler.y * kRadians));
    float sy = rect.scale.y * flat(std::cos(euler.x * kRadians));
    float cz = std::cos(euler.z * kRadians), sz = std::sin(euler.z * kRadians);

    // centre + R(z) * S * (p - size / 2)
    Affine2 local{cz * sx, sz * sx, -sz * sy, cz * sy, 0, 0};
    // With no translation yet, this is where the rect's middle goes; the shift below then puts it
    // on centre.
    Vec2 half = local.apply({size.x / 2, size.y / 2});
    local.tx = centre.x - half.x;
    local.ty = centre.y - half.y;
    return {parent.toScreen.then(local), size};
}

NodeBox boxOf(const Node& node)
{
    std::vector<const Node*> chain;
    for (const Node* n = &node; n; n = n->parent()) chain.push_back(n);
    NodeBox box = screenBoxOf(node);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) box = childBox(box, (*it)->rect);
    return box;
}

}  // namespace mh
