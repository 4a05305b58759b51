/*
 * Lets scene data call behaviours by name and gives a behaviour access to its tree.
 * invokePersistent() resolves the target node and behaviour, then invoke() walks the list from
 * methods() with a visitor that calls the match.
 */
#include "scene/Behaviour.h"

#include "scene/SceneTree.h"

#include <iostream>
#include <stdexcept>

namespace mh {

namespace {
class FindMethod final : public MethodVisitor {
public:
    FindMethod(std::string_view name, const Value& argument) : name_(name), argument_(argument) {}
    void method(std::string_view name, const std::function<void(const Value&)>& call) override
    {
        // The first method of that name wins; later ones are skipped, so a call runs at most once.
        if (found || name != name_) return;
        found = true;
        call(argument_);
    }
    bool found = false;

private:
    std::string_view name_;
    const Value& argument_;
};
}  // namespace

bool Behaviour::invoke(std::string_view method, const Value& argument)
{
    FindMethod finder(method, argument);
    methods(finder);
    return finder.found;
}

SceneTree& Behaviour::tree() const
{
    SceneTree* t = node_ ? node_->tree() : nullptr;
    if (!t) throw std::logic_error(std::string(typeName()) + " used outside a scene tree");
    return *t;
}

Services& Behaviour::services() const { return tree().services(); }

void Behaviour::startSequence(Sequence sequence)
{
    // On a detached or inactive node the sequence is dropped without an error, and tree() isn't
    // reached, which would throw without a node.
    if (!node_ || !node_->activeInHierarchy()) return;
    tree().startSequence(this, std::move(sequence));
}

void invokePersistent(const PersistentCall& call, const Value& dynamicArgument)
{
    Node* target = call.target.get();
    if (!target) return;
    Behaviour* behaviour = target->behaviourByType(call.behaviour());
    if (!behaviour) return;
    // An argument stored with the call takes precedence; the caller's value is passed only when
    // none was stored.
    const Value& argument = std::holds_alternative<std::monostate>(call.argument()) ? dynamicArgument : call.argument();
    behaviour->invoke(call.method(), argument);
}

}  // namespace mh
