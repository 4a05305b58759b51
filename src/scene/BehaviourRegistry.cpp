/*
 * Turns a type name into a new behaviour through one process-wide table, which static registration
 * objects fill before main.
 */
#include "scene/BehaviourRegistry.h"

#include <stdexcept>

namespace mh {

BehaviourRegistry& BehaviourRegistry::instance()
{
    // Built on first call, so registrations from other source files find it ready whatever their
    // initialization order.
    static BehaviourRegistry registry;
    return registry;
}

void BehaviourRegistry::add(std::string name, Factory factory)
{
    // The name is copied, not moved, because the error message still needs it.
    if (!factories_.emplace(name, std::move(factory)).second)
        throw std::logic_error("behaviour registered twice: " + name);
}

std::unique_ptr<Behaviour> BehaviourRegistry::create(std::string_view name) const
{
    auto it = factories_.find(name);
    // An unknown name gives null, which callers must check.
    return it == factories_.end() ? nullptr : it->second();
}

bool BehaviourRegistry::has(std::string_view name) const { return factories_.find(name) != factories_.end(); }

std::vector<std::string> BehaviourRegistry::names() const
{
    std::vector<std::string> out;
    // Map order makes the result sorted by name.
    for (const auto& [name, factory] : factories_) out.push_back(name);
    return out;
}

}  // namespace mh
