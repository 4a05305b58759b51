#pragma once

#include "scene/Geometry.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

// The game's named colours (docs/style.md): every text, tint and plate on a screen is one of them,
// at any alpha. Scene and template files give them as in the sprite files ("#fff2d9").
namespace mh::palette {

constexpr Color hex(std::uint32_t rgb, float alpha = 1)
{
    return {static_cast<float>((rgb >> 16) & 0xffu) / 255.0f, static_cast<float>((rgb >> 8) & 0xffu) / 255.0f,
            static_cast<float>(rgb & 0xffu) / 255.0f, alpha};
}

constexpr Color withAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

inline constexpr Color Night = hex(0x0e0b12);
inline constexpr Color Shadow = hex(0x120d18);
inline constexpr Color Stone = hex(0x333342);
inline constexpr Color Umber = hex(0x4c4033);
inline constexpr Color Ash = hex(0x5c5868);
inline constexpr Color Parchment = hex(0xc8b8a0);
inline constexpr Color BoneCard = hex(0xd9d0c4);
inline constexpr Color Ink = hex(0x1f1a14);
inline constexpr Color Bone = hex(0xfff2d9);
inline constexpr Color Mist = hex(0xd9def2);
inline constexpr Color Ember = hex(0xf2cc73);
inline constexpr Color Gold = hex(0xffd933);
inline constexpr Color Blood = hex(0x660505);
inline constexpr Color DeepWill = hex(0x102878);
inline constexpr Color Health = hex(0xc62828);
inline constexpr Color Alarm = hex(0xff786e);
inline constexpr Color Gain = hex(0x8ce682);
inline constexpr Color Will = hex(0xa8c8f0);
inline constexpr Color Poison = hex(0x26a69a);
inline constexpr Color Fire = hex(0xff8a1f);
inline constexpr Color Blight = hex(0xff66d9);
inline constexpr Color Steel = hex(0x9aa4b0);
// Tints, multiplied into a sprite: Plain shows the sprite's own colours.
inline constexpr Color Plain = hex(0xffffff);
inline constexpr Color Hover = hex(0xe6e4f2);
inline constexpr Color Press = hex(0xc8c4d8);

struct Named {
    std::string_view name;
    Color colour;
};

inline constexpr std::array<Named, 25> kColours = {{
    {"Night", Night},       {"Shadow", Shadow}, {"Stone", Stone},         {"Umber", Umber},
    {"Ash", Ash},           {"Parchment", Parchment}, {"Bone card", BoneCard}, {"Ink", Ink},
    {"Bone", Bone},         {"Mist", Mist},     {"Ember", Ember},         {"Gold", Gold},
    {"Blood", Blood},       {"Deep will", DeepWill}, {"Health", Health},  {"Alarm", Alarm},
    {"Gain", Gain},         {"Will", Will},     {"Poison", Poison},       {"Fire", Fire},
    {"Blight", Blight},     {"Steel", Steel},   {"Plain", Plain},         {"Hover", Hover},
    {"Press", Press},
}};

// The palette's name for `c` (its alpha aside), or none for a colour off the palette.
inline std::optional<std::string_view> nameOf(Color c)
{
    auto byte = [](float v) { return std::lround(v * 255.0f); };
    for (const Named& n : kColours)
        if (byte(n.colour.r) == byte(c.r) && byte(n.colour.g) == byte(c.g) && byte(n.colour.b) == byte(c.b))
            return n.name;
    return std::nullopt;
}

// Plain, Hover and Press are multiplied into sprites; the rest are colours in their own right.
inline bool isTint(std::string_view name) { return name == "Plain" || name == "Hover" || name == "Press"; }

}  // namespace mh::palette
