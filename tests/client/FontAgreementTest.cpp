#include "client/FontSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace mh {
namespace {

// The layout measures with the files' own metrics and SDL_ttf draws with hinting: the two agree
// closely enough that a line drawn by SDL_ttf never needs narrowing by more than a few percent.
TEST(FontAgreement, WhatSdlTtfDrawsIsAsWideAsWhatTheLayoutMeasured)
{
    FontSet fonts;
    const char* const texts[] = {"Slash",
                                 "Poison Stab",
                                 "Whirlwind",
                                 "Welcome to Murkhollow!",
                                 "Loaded: 100%",
                                 "Endless Mode",
                                 "2/10          HP",
                                 "The Slime hits you for 3 damage",
                                 "Supercharged (SC): 2-4",
                                 "WAVE AVAST Ty"};
    for (int size : {16, 22, 32, 48, 96})
        for (bool bold : {false, true})
            for (const char* text : texts) {
                int drawn = 0, height = 0;
                ASSERT_EQ(TTF_SizeUTF8(fonts.at(size, bold), text, &drawn, &height), 0);
                const float measured = fonts.width(text, static_cast<float>(size), bold);
                EXPECT_NEAR(static_cast<float>(drawn), measured, 2.0f + 0.03f * measured)
                    << text << " at " << size << (bold ? " bold" : "");
                EXPECT_NEAR(static_cast<float>(TTF_FontLineSkip(fonts.at(size, bold))), fonts.lineHeight(size), 2.0f)
                    << size;
            }
}

}  // namespace
}  // namespace mh
