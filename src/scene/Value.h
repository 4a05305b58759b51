#pragma once

#include <limits>
#include <string>
#include <variant>

namespace mh {

// The argument a scene file can bind to a button or pointer event ("Bulge" with 1, say).
using Value = std::variant<std::monostate, int, float, bool, std::string>;

inline int valueAsInt(const Value& v)
{
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* f = std::get_if<float>(&v)) {
        // Cut toward zero; a float beyond int's range (a scene can write 1e20) saturates rather
        // than converting to nothing at all, and NaN reads as 0.
        if (!(*f == *f)) return 0;
        if (*f >= 2147483648.0f) return std::numeric_limits<int>::max();
        if (*f <= -2147483648.0f) return std::numeric_limits<int>::min();
        return static_cast<int>(*f);
    }
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    return 0;
}

inline float valueAsFloat(const Value& v)
{
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    return 0.0f;
}

inline bool valueAsBool(const Value& v)
{
    if (auto* b = std::get_if<bool>(&v)) return *b;
    return valueAsInt(v) != 0;
}

inline std::string valueAsString(const Value& v)
{
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

}  // namespace mh
