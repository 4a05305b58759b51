#pragma once

#include <iostream>
#include <string>

namespace mh {

// Resistances are percentages, 100 neutral, that divide what comes in. Scenes and saved runs are
// expected to hold positive values; a zero or negative one would divide by zero or turn damage
// into healing, so it is reported once per use and taken as neutral instead.
inline float resistanceDivisor(int percent, const std::string& whose)
{
    if (percent > 0) return static_cast<float>(percent) / 100.0f;
    std::cerr << "murkhollow: " << whose << " has a resistance of " << percent << "; taken as 100\n";
    return 1.0f;
}

// The player's poison resistance divides in whole hundreds (150 counts as 1), so anything below
// 100 would make the divisor 0; such a divisor is taken as 1.
inline int wholeResistanceDivisor(int percent, const std::string& whose)
{
    int divisor = percent / 100;
    if (divisor > 0) return divisor;
    std::cerr << "murkhollow: " << whose << " has a resistance of " << percent << "; taken as 100\n";
    return 1;
}

}  // namespace mh
