#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace mh::test {

// A table case's words as a test name: "bad syntax" reads "BadSyntax", so the name stays the same
// from build to build and `ctest -R` or --gtest_filter can pick the case.
inline std::string caseName(std::string_view words)
{
    std::string name;
    bool wordStart = true;
    for (char c : words) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '_') {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(u)) : c;
        wordStart = false;
    }
    return name;
}

// Names each case of an instantiation by what its PrintTo prints.
struct PrintedCaseName {
    template <typename Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const
    {
        return caseName(::testing::PrintToString(info.param));
    }
};

}  // namespace mh::test
