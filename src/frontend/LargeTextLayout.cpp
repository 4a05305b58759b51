/*
 * Start checks the numbers, saves each part's own rect and lays the parts out; after that, update
 * compares the stored text size with large_ and rewrites the rects only when they differ. Parts,
 * Rects and normal_ are matched by index, so their order must agree.
 */
#include "frontend/LargeTextLayout.h"

#include "frontend/TextSizeSetting.h"
#include "platform/Services.h"
#include "scene/BehaviourRegistry.h"
#include "scene/Node.h"

#include <stdexcept>

namespace mh {

MH_REGISTER_BEHAVIOUR(LargeTextLayout)

namespace {
constexpr std::size_t kNumbersPerPart = 8;
}  // namespace

void LargeTextLayout::fields(FieldVisitor& v)
{
    v("Parts", Parts);
    v("Rects", Rects);
}

void LargeTextLayout::start()
{
    if (Rects.size() != Parts.size() * kNumbersPerPart)
        throw std::runtime_error("LargeTextLayout on '" + node()->path() + "' has " + std::to_string(Rects.size()) +
                                 " numbers in Rects for " + std::to_string(Parts.size()) +
                                 " parts; each part takes 8");
    // Saved only once: on a node already laid out large, reading the rects again would record the
    // large ones as normal.
    if (normal_.empty())
        for (const std::string& name : Parts) {
            const RectLayout& rect = part(name).rect;
            normal_.push_back({rect.anchorMin, rect.anchorMax, rect.offsetMin, rect.offsetMax});
        }
    follow();
}

Node& LargeTextLayout::part(const std::string& path)
{
    Node* found = findPath(node(), path);
    // On a first start each path is looked up before any rect is changed, so a wrong name fails
    // there.
    if (!found) throw std::runtime_error("LargeTextLayout on '" + node()->path() + "' has no part '" + path + "'");
    return *found;
}

void LargeTextLayout::update() { follow(); }

double LargeTextLayout::secondsUntilDue() { return wantsLarge() == large_ ? kNeverDue : 0.0; }

bool LargeTextLayout::wantsLarge() const
{
    return services().prefs && storedTextSize(*services().prefs) == TextSize::Large;
}

void LargeTextLayout::follow()
{
    const bool large = wantsLarge();
    // large_ begins false, so a start with normal text leaves the drawn rects untouched.
    if (large == large_) return;
    large_ = large;
    for (std::size_t i = 0; i < Parts.size(); ++i) {
        RectLayout& rect = part(Parts[i]).rect;
        std::array<Vec2, 4> place = normal_[i];
        if (large) {
            // Part i owns the eight numbers from i * 8, so part 1 reads Rects 8 to 15; the size
            // check in start keeps this in range.
            const float* r = &Rects[i * kNumbersPerPart];
            place = {Vec2{r[0], r[1]}, Vec2{r[2], r[3]}, Vec2{r[4], r[5]}, Vec2{r[6], r[7]}};
        }
        rect.anchorMin = place[0];
        rect.anchorMax = place[1];
        rect.offsetMin = place[2];
        rect.offsetMax = place[3];
    }
}

}  // namespace mh
