#pragma once

#include "scene/BlockPool.h"
#include "scene/Geometry.h"
#include "scene/NamePool.h"
#include "scene/NodeRef.h"
#include "scene/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mh {

class Node;

// A call stored in a scene file: a method of a behaviour on the target node, with an optional argument.
// What the file wrote never changes, so every copy of the node shares it; the target is each copy's own.
struct PersistentCall {
    struct Written {
        std::string targetPath;  // as written in the file, for error messages and the tree dump
        std::string behaviour;
        std::string method;
        Value argument;
    };

    PersistentCall(NodeRef target, std::string targetPath, std::string behaviour, std::string method, Value argument)
        : target(target),
          written(std::make_shared<const Written>(
              Written{std::move(targetPath), std::move(behaviour), std::move(method), std::move(argument)}))
    {}

    const std::string& targetPath() const { return written->targetPath; }
    const std::string& behaviour() const { return written->behaviour; }
    const std::string& method() const { return written->method; }
    const Value& argument() const { return written->argument; }

    NodeRef target;
    std::shared_ptr<const Written> written;
};

// A UI event. Calls written in the scene are copied with the node; listeners added by code are not,
// and a listener whose owner node is gone is skipped rather than called on a dead behaviour.
template <typename... Args>
class EventOf {
public:
    EventOf() = default;
    EventOf(const EventOf& other) : persistent(other.persistent) {}
    EventOf& operator=(const EventOf& other)
    {
        persistent = other.persistent;
        listeners_.clear();
        return *this;
    }

    BlockVector<PersistentCall> persistent;

    void addListener(NodeRef owner, std::function<void(Args...)> fn)
    {
        if (listeners_.empty()) listeners_.reserve(2);  // most events get one or two
        listeners_.push_back({owner, std::move(fn)});
    }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void invoke(Args... args) const
    {
        auto calls = persistent;  // a call may rebind the event it came from
        for (const auto& call : calls) invokePersistent(call, toValue(args...));
        auto listeners = listeners_;
        for (const auto& l : listeners)
            if (l.owner) l.fn(args...);
    }

private:
    struct Listener {
        NodeRef owner;
        std::function<void(Args...)> fn;
    };
    BlockVector<Listener> listeners_;

    static Value toValue() { return {}; }
    static Value toValue(bool b) { return b; }
};

// Defined with the behaviours, which know how to find a method by name.
void invokePersistent(const PersistentCall& call, const Value& dynamicArgument);

using Event = EventOf<>;
using BoolEvent = EventOf<bool>;

// A timed change of the alpha an element is drawn with, on top of its colour's own alpha: the
// rising feed lines and the loot notices fade out this way. The renderer asks at(now).
struct AlphaFade {
    float from = 1;
    float to = 1;
    double start = 0;
    double duration = 0;

    float at(double now) const
    {
        if (duration <= 0 || now >= start + duration) return to;
        if (now <= start) return from;
        return from + (to - from) * static_cast<float>((now - start) / duration);
    }
    // When a fade begins and how long it lasts, named where it is started, for the two are both
    // seconds: fadeTo(0, {.now = tree.time(), .seconds = 2}).
    struct Timing {
        double now = 0;
        double seconds = 0;
    };
    // Starts a fade from wherever the current one stands.
    void fadeTo(float target, Timing when)
    {
        from = at(when.now);
        to = target;
        start = when.now;
        duration = when.seconds;
    }
};

enum class TextAlign { Left, Center, Right };

struct Text : PoolAllocated {
    std::string text;
    Color color{1, 1, 1, 1};
    float fontSize = 0;  // 0: the largest size that fits the rect
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool decoration = false;  // an ornament, not read by the player: the layout check lets it be small
    AlphaFade fade;
};

enum class FillMethod { None, Horizontal, Vertical };

struct Image : PoolAllocated {
    Color color{1, 1, 1, 1};
    PooledName sprite;  // empty: a plain rectangle in `color`
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::None;
    bool raycastTarget = true;
    AlphaFade fade;
};

enum class PressState { Normal, Highlighted, Pressed };

// The palette's tints (docs/style.md): Plain, Hover and Press.
struct ButtonColors {
    Color normal = Color::fromBytes(0xff, 0xff, 0xff);
    Color highlighted = Color::fromBytes(0xe6, 0xe4, 0xf2);
    Color pressed = Color::fromBytes(0xc8, 0xc4, 0xd8);
};

struct Button : PoolAllocated {
    Event onClick;
    ButtonColors colors;
    bool interactable = true;
    PressState state = PressState::Normal;  // set by the pointer, read by the renderer
    // A child drawn as the button: its image takes the button's tint and pressed and disabled
    // looks, for a button whose tap area is larger than what it shows. Empty: its own image.
    PooledName face;

    Color tint() const
    {
        switch (state) {
        case PressState::Highlighted: return colors.highlighted;
        case PressState::Pressed: return colors.pressed;
        case PressState::Normal: break;
        }
        return colors.normal;
    }
};

struct Toggle : PoolAllocated {
    BoolEvent onValueChanged;
    bool interactable = true;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on)
    {
        if (on == isOn_) return;
        isOn_ = on;
        onValueChanged.invoke(on);
    }
    void setIsOnWithoutNotify(bool on) { isOn_ = on; }

private:
    bool isOn_ = false;
};

// Pointer enter and exit calls, the hover entry points of cards and buttons.
struct PointerEvents : PoolAllocated {
    Event onEnter;
    Event onExit;
};

struct AudioSource : PoolAllocated {
    std::string clip;
    float volume = 1;
    float pitch = 1;
};

}  // namespace mh
