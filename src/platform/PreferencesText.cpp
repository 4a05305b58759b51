/*
 * Turns the preference map into versioned JSON text and back. Writing lays the text out by hand,
 * one key to a line, and leaves the escaping of keys and strings to the JSON library. Reading
 * checks the outer shape, then each key's wrapper and value, and stops at the first fault with a
 * reason. The type names are spelled out in both directions and must agree.
 */
#include "platform/PreferencesText.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>

namespace mh {

namespace {
constexpr const char* kFormatKey = "murkhollow-preferences";
constexpr int kFormatVersion = 1;

std::string formatFloat(float f)
{
    if (!std::isfinite(f)) return "0.0";  // JSON has no infinities; a store never needs one
    char buf[32];
    // to_chars writes the shortest digits that read back as the same float, whatever the locale:
    // 0.1f becomes "0.1".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    std::string s(buf, end);
    // A whole number comes out as "5" and is stored as "5.0"; "1e+20" already shows it is no
    // integer and stays.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}
}  // namespace

std::string serializePreferences(const PrefMap& values)
{
    std::string out = "{\n  \"";
    out += kFormatKey;
    out += "\": " + std::to_string(kFormatVersion) + ",\n  \"keys\": {";
    bool first = true;
    for (const auto& [key, value] : values) {
        out += first ? "\n    " : ",\n    ";
        first = false;
        out += nlohmann::json(key).dump() + ": ";
        if (auto* i = std::get_if<std::int32_t>(&value)) {
            out += "{\"int\": " + std::to_string(*i) + "}";
        } else if (auto* f = std::get_if<float>(&value)) {
            out += "{\"float\": " + formatFloat(*f) + "}";
        } else {
            out += "{\"string\": " + nlohmann::json(std::get<std::string>(value)).dump() + "}";
        }
    }
    // `first` is still true when the map is empty, and the object then closes on the same line as
    // "keys": {}.
    out += first ? "}\n}\n" : "\n  }\n}\n";
    return out;
}

bool parsePreferences(std::string_view text, PrefMap& out, std::string& error)
{
    // The last argument turns parse exceptions off, so damaged text arrives as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON (truncated or damaged)";
        return false;
    }
    // The order matters: contains() has to succeed before doc[...], because operator[] would add a
    // missing key as null.
    if (!doc.is_object() || !doc.contains(kFormatKey) || !doc[kFormatKey].is_number_integer()) {
        error = "not a preferences file (no \"murkhollow-preferences\" version)";
        return false;
    }
    // Compared as a 64-bit number: cut to 32 bits, a version of 4294967297 would pass for 1.
    if (doc[kFormatKey].get<long long>() != kFormatVersion) {
        error = "unknown preferences format version " + doc[kFormatKey].dump();
        return false;
    }
    if (!doc.contains("keys") || !doc["keys"].is_object()) {
        error = "no \"keys\" object";
        return false;
    }
    PrefMap values;
    for (const auto& [key, wrapped] : doc["keys"].items()) {
        // The size test is what lets begin() be read below: {} and {"int": 1, "float": 2} both end
        // here.
        if (!wrapped.is_object() || wrapped.size() != 1) {
            error = "key \"" + key + "\" is not written as {\"int\"|\"float\"|\"string\": value}";
            return false;
        }
        // Copied out of the iterator: a key bound through a temporary items() proxy dangles.
        const std::string type = wrapped.begin().key();
        const nlohmann::json& value = wrapped.begin().value();
        if (type == "int" && value.is_number_integer()) {
            long long v = value.get<long long>();
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
                error = "key \"" + key + "\" holds an integer outside 32 bits";
                return false;
            }
            values.emplace(key, static_cast<std::int32_t>(v));
        } else if (type == "float" && value.is_number()) {
            // Below this every double rounds to a finite float (halfway from the largest to 2^128):
            // the largest float itself is written as 3.4028235e+38, a little above it as a double.
            constexpr double kFloatLimit = 0x1.ffffffp127;
            // Whole numbers are accepted too, so a hand-written {"float": 5} loads as 5.0f, while
            // {"int": 5.0} is refused as mistyped.
            double v = value.get<double>();
            if (!(std::fabs(v) < kFloatLimit)) {
                error = "key \"" + key + "\" holds a number outside the float range";
                return false;
            }
            values.emplace(key, static_cast<float>(v));
        } else if (type == "string" && value.is_string()) {
            values.emplace(key, value.get<std::string>());
        } else {
            error = "key \"" + key + "\" has a value of the wrong type for \"" + type + "\"";
            return false;
        }
    }
    out = std::move(values);
    return true;
}

}  // namespace mh
