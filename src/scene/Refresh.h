#pragma once

#include "scene/Behaviour.h"
#include "scene/Node.h"
#include "scene/TextJoin.h"

#include <string>

namespace mh {

// One pass of a behaviour's per-frame display work, which shows its state on labels, colours and
// flags. Writing, it sets what differs; checking, between frames, it only notes that something
// would change. So the one piece of code both draws and answers whether the next frame is due.
class Refresh {
public:
    static Refresh writing() { return Refresh(true); }
    static Refresh checking() { return Refresh(false); }

    template <typename T, typename V>
    void set(T& field, const V& value)
    {
        if (field == value) return;
        changed_ = true;
        if (writes_) field = value;
    }
    // `out` becomes the pieces joined (TextJoin.h), in the memory it already has.
    template <typename... Pieces>
    void setJoined(std::string& out, const Pieces&... pieces)
    {
        // Kept from frame to frame, so a label joined every frame costs no allocation.
        thread_local std::string scratch;
        mh::setJoined(scratch, pieces...);
        set(out, scratch);
    }
    void setActive(Node& node, bool active)
    {
        if (node.activeSelf() == active) return;
        changed_ = true;
        if (writes_) node.setActive(active);
    }
    void setAnchors(RectLayout& rect, Vec2 min, Vec2 max)
    {
        const Vec2 none{0, 0};
        if (rect.anchorMin == min && rect.anchorMax == max && rect.offsetMin == none && rect.offsetMax == none) return;
        changed_ = true;
        if (writes_) rect.setAnchors(min, max);
    }

    bool writes() const { return writes_; }
    bool changed() const { return changed_; }
    // The answer of a behaviour whose per-frame work is this pass alone.
    double secondsUntilDue() const { return changed_ ? 0.0 : kNeverDue; }

private:
    explicit Refresh(bool writes) : writes_(writes) {}
    bool writes_;
    bool changed_ = false;
};

// A behaviour whose per-frame work is its refresh alone: each frame writes it, and between frames
// its dry run says whether the next frame is due.
template <typename T>
class RefreshingBehaviour : public BehaviourOf<T> {
public:
    void update() override
    {
        Refresh r = Refresh::writing();
        refresh(r);
    }
    double secondsUntilDue() override { return dryRun().secondsUntilDue(); }

protected:
    virtual void refresh(Refresh& r) = 0;
    // The refresh as a check only, for a behaviour that adds to the answer.
    Refresh dryRun()
    {
        Refresh r = Refresh::checking();
        refresh(r);
        return r;
    }

private:
    RefreshingBehaviour() = default;
    RefreshingBehaviour(const RefreshingBehaviour&) = default;
    friend T;
};

}  // namespace mh
