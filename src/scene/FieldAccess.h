#pragma once

#include "scene/Behaviour.h"

#include <optional>
#include <string_view>
#include <type_traits>

namespace mh {

// Reads or writes one declared field of a behaviour by name, for behaviours that reach a panel's
// numbers without depending on the panel's code. Nothing happens when the field is not declared
// or has another type.
template <typename T>
class FieldAccess final : public FieldVisitor {
public:
    FieldAccess(std::string_view name, T* write) : name_(name), write_(write) {}
    std::optional<T> value;

    void field(std::string_view n, int& v) override { visit(n, v); }
    void field(std::string_view n, float& v) override { visit(n, v); }
    void field(std::string_view n, bool& v) override { visit(n, v); }
    void field(std::string_view n, std::string& v) override { visit(n, v); }
    void field(std::string_view n, Color& v) override { visit(n, v); }
    void field(std::string_view n, std::vector<std::string>& v) override { visit(n, v); }
    void field(std::string_view n, std::vector<int>& v) override { visit(n, v); }
    void field(std::string_view n, std::vector<float>& v) override { visit(n, v); }
    void field(std::string_view n, NodeRef& v, RefRequirement) override { visit(n, v); }
    void field(std::string_view n, std::vector<NodeRef>& v, RefRequirement) override { visit(n, v); }

private:
    template <typename U>
    void visit(std::string_view n, U& v)
    {
        if constexpr (std::is_same_v<T, U>) {
            if (n != name_) return;
            if (write_) v = *write_;
            value = v;
        }
    }
    std::string_view name_;
    T* write_;
};

template <typename T>
std::optional<T> readField(Behaviour* behaviour, std::string_view name)
{
    if (!behaviour) return std::nullopt;
    FieldAccess<T> access(name, nullptr);
    behaviour->fields(access);
    return access.value;
}

template <typename T>
bool writeField(Behaviour* behaviour, std::string_view name, T value)
{
    if (!behaviour) return false;
    FieldAccess<T> access(name, &value);
    behaviour->fields(access);
    return access.value.has_value();
}

}  // namespace mh
