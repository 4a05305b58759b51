#pragma once

#include "scene/Behaviour.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mh {

// Maps the type names written in scene files to factories. Each behaviour registers itself from
// its own .cpp with MH_REGISTER_BEHAVIOUR, so adding one touches no shared list.
class BehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<Behaviour>()>;

    static BehaviourRegistry& instance();

    void add(std::string name, Factory factory);
    std::unique_ptr<Behaviour> create(std::string_view name) const;
    bool has(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

struct BehaviourRegistration {
    BehaviourRegistration(const char* name, BehaviourRegistry::Factory factory)
    {
        BehaviourRegistry::instance().add(name, std::move(factory));
    }
};

}  // namespace mh

#define MH_REGISTER_BEHAVIOUR(Type)                                                                \
    namespace {                                                                                    \
    const ::mh::BehaviourRegistration registration##Type(Type::TypeName,                           \
                                                         [] { return std::make_unique<Type>(); }); \
    }
