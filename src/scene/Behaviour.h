#pragma once

#include "scene/BlockPool.h"
#include "scene/Elements.h"
#include "scene/Node.h"
#include "scene/NodeRef.h"
#include "scene/Sequence.h"
#include "scene/Value.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace mh {

class SceneTree;
struct Services;

// What a node reference field must point at, checked when a scene file is loaded.
struct RefRequirement {
    enum class Kind { Any, Text, Image, Button, Toggle, Audio, Behaviour } kind = Kind::Any;
    std::string_view behaviour;  // for Kind::Behaviour
};

// A reference to a behaviour of type T on some node; reads as none with the node.
template <typename T>
struct Ref {
    NodeRef node;
    Ref() = default;
    Ref(T* behaviour) : node(behaviour ? behaviour->node() : nullptr) {}  // NOLINT(google-explicit-constructor)
    T* get() const { return node ? node->template get<T>() : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
};

// A reference to a node's UI element, the way the scene hands a label or image to a behaviour.
template <typename E>
struct ElementRef {
    NodeRef node;
    ElementRef() = default;
    ElementRef(Node* n) : node(n) {}  // NOLINT(google-explicit-constructor)
    E* get() const;
    E* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
};
template <>
inline Text* ElementRef<Text>::get() const
{
    return node ? node->text() : nullptr;
}
template <>
inline Image* ElementRef<Image>::get() const
{
    return node ? node->image() : nullptr;
}
template <>
inline Button* ElementRef<Button>::get() const
{
    return node ? node->button() : nullptr;
}
template <>
inline Toggle* ElementRef<Toggle>::get() const
{
    return node ? node->toggle() : nullptr;
}
template <>
inline AudioSource* ElementRef<AudioSource>::get() const
{
    return node ? node->audio() : nullptr;
}

using TextRef = ElementRef<Text>;
using ImageRef = ElementRef<Image>;
using ButtonRef = ElementRef<Button>;
using ToggleRef = ElementRef<Toggle>;
using AudioRef = ElementRef<AudioSource>;

// Each behaviour lists its public fields once; loading, copying and the tree dump all walk this list.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void field(std::string_view name, int& value) = 0;
    virtual void field(std::string_view name, float& value) = 0;
    virtual void field(std::string_view name, bool& value) = 0;
    virtual void field(std::string_view name, std::string& value) = 0;
    virtual void field(std::string_view name, Color& value) = 0;
    virtual void field(std::string_view name, std::vector<std::string>& value) = 0;
    virtual void field(std::string_view name, std::vector<int>& value) = 0;
    virtual void field(std::string_view name, std::vector<float>& value) = 0;
    virtual void field(std::string_view name, NodeRef& value, RefRequirement requirement) = 0;
    virtual void field(std::string_view name, std::vector<NodeRef>& value, RefRequirement requirement) = 0;

    template <typename T>
    void operator()(std::string_view name, T& value)
    {
        field(name, value);
    }
    void operator()(std::string_view name, NodeRef& value) { field(name, value, {}); }
    void operator()(std::string_view name, std::vector<NodeRef>& value) { field(name, value, {}); }
    template <typename T>
    void operator()(std::string_view name, Ref<T>& value)
    {
        field(name, value.node, {RefRequirement::Kind::Behaviour, T::TypeName});
    }
    void operator()(std::string_view name, TextRef& value)
    {
        field(name, value.node, {RefRequirement::Kind::Text, {}});
    }
    void operator()(std::string_view name, ImageRef& value)
    {
        field(name, value.node, {RefRequirement::Kind::Image, {}});
    }
    void operator()(std::string_view name, ButtonRef& value)
    {
        field(name, value.node, {RefRequirement::Kind::Button, {}});
    }
    void operator()(std::string_view name, ToggleRef& value)
    {
        field(name, value.node, {RefRequirement::Kind::Toggle, {}});
    }
    void operator()(std::string_view name, AudioRef& value)
    {
        field(name, value.node, {RefRequirement::Kind::Audio, {}});
    }
};

// A visitor for the node references alone, single or in lists, whatever they require; every other
// field is passed over.
class ReferenceVisitor : public FieldVisitor {
public:
    virtual void reference(NodeRef& ref) = 0;

    void field(std::string_view, int&) final {}
    void field(std::string_view, float&) final {}
    void field(std::string_view, bool&) final {}
    void field(std::string_view, std::string&) final {}
    void field(std::string_view, Color&) final {}
    void field(std::string_view, std::vector<std::string>&) final {}
    void field(std::string_view, std::vector<int>&) final {}
    void field(std::string_view, std::vector<float>&) final {}
    void field(std::string_view, NodeRef& ref, RefRequirement) final { reference(ref); }
    void field(std::string_view, std::vector<NodeRef>& refs, RefRequirement) final
    {
        for (auto& r : refs) reference(r);
    }
};

// The operations a scene file may bind to a button, toggle or pointer event.
class MethodVisitor {
public:
    virtual ~MethodVisitor() = default;
    virtual void method(std::string_view name, const std::function<void(const Value&)>& call) = 0;
};

// The answer of a behaviour, a sequence or a tree that nothing will change until something happens.
inline constexpr double kNeverDue = std::numeric_limits<double>::infinity();

class Behaviour : public PoolAllocated {
public:
    virtual ~Behaviour() = default;
    Behaviour& operator=(const Behaviour&) = delete;

    virtual std::string_view typeName() const = 0;
    // One address per behaviour type, so finding a behaviour by type is a comparison.
    virtual const void* typeKey() const = 0;
    virtual std::unique_ptr<Behaviour> clone() const = 0;

    // Called once, on the first frame the node is active in the hierarchy, before any update().
    virtual void start() {}
    // Called every frame, in tree order. The base versions do nothing and note it, so a behaviour
    // without per-frame work never keeps the frame loop awake.
    virtual void update() { noUpdate_ = true; }
    // Called for every whole fixed step (0.02 s) that the frame time has accumulated.
    virtual void fixedUpdate() { noFixedUpdate_ = true; }
    // Asked between frames: how many real seconds may pass before update() or fixedUpdate() would
    // change anything. 0 asks for the next frame, which is what any per-frame work gets unless its
    // behaviour knows better.
    virtual double secondsUntilDue() { return noUpdate_ && noFixedUpdate_ ? kNeverDue : 0.0; }
    // True when the end of a wait in this behaviour's sequences shows nothing by itself: its
    // secondsUntilDue() then answers for when it next changes the screen, and a sleeping loop may
    // play such ends inside the frame that shows (SceneTree::secondsUntilShown).
    virtual bool waitsUnseen() const { return false; }
    // Called when the application quits, before the store's last flush.
    virtual void onQuit() {}

    virtual void fields(FieldVisitor& /*visitor*/) {}
    virtual void methods(MethodVisitor& /*visitor*/) {}
    // Calls a bound method by name; false when this behaviour has none of that name.
    bool invoke(std::string_view method, const Value& argument);

    Node* node() const { return node_; }
    SceneTree& tree() const;
    Services& services() const;
    bool started() const { return started_; }

    // Runs the sequence's first step now; refused when the node is not active in a tree.
    void startSequence(Sequence sequence);

protected:
    Behaviour() = default;
    // A copy starts fresh: not attached, not started.
    Behaviour(const Behaviour&) {}

private:
    friend class Node;
    friend class SceneTree;
    Node* node_ = nullptr;
    bool started_ = false;
    bool noUpdate_ = false;
    bool noFixedUpdate_ = false;
};

template <typename T>
class RefreshingBehaviour;

// Gives a behaviour its type name, key and copy.
template <typename T>
class BehaviourOf : public Behaviour {
public:
    static constexpr char Key = 0;
    std::string_view typeName() const override { return T::TypeName; }
    const void* typeKey() const override { return &Key; }
    std::unique_ptr<Behaviour> clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }

private:
    // Only T itself derives from BehaviourOf<T> (directly, or through RefreshingBehaviour<T> as
    // its base), so no behaviour answers with another's name.
    BehaviourOf() = default;
    BehaviourOf(const BehaviourOf&) = default;
    friend T;
    friend RefreshingBehaviour<T>;
};

// Only T derives from BehaviourOf<T>, so a behaviour has T's key exactly when it is a T. The key
// is the whole lookup: the web build has no run-time type information (its names were a thirtieth
// of the download).
template <typename T>
T* Node::get() const
{
    static_assert(std::is_base_of_v<BehaviourOf<T>, T>, "a behaviour is looked up by its own type, the T of its BehaviourOf<T>");
    for (const auto& b : behaviours_)
        if (b->typeKey() == &BehaviourOf<T>::Key) return static_cast<T*>(b.get());
    return nullptr;
}

}  // namespace mh
