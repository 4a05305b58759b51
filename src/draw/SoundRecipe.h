#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace mh {

// A sound is a short recipe of voices mixed together (assets/sounds/<clip>.txt), one per line:
//
//   # a falling buzz over a thud
//   voice square at 0 for 0.16 from 320 to 140 gain 0.35 attack 0.002 release 0.08
//   voice noise  at 0 for 0.06 from 3000 to 500 gain 0.25
//
// Waves: sine, square, triangle, saw, noise (for noise the pitch is how often it changes).
// `at` and `for` are seconds, `from` and `to` hertz (the pitch glides between them), `gain` 0..1,
// `attack` and `release` the seconds of the fade in and out.
struct SoundVoice {
    enum class Wave { Sine, Square, Triangle, Saw, Noise } wave = Wave::Sine;
    float at = 0;
    float duration = 0;
    float from = 440;
    float to = 440;
    float gain = 0.5f;
    float attack = 0.005f;
    float release = 0.05f;
};

struct SoundRecipe {
    std::vector<SoundVoice> voices;
    float length() const;  // seconds until the last voice ends
};

class SoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws SoundError naming `source` and the line of the first fault.
SoundRecipe parseSoundRecipe(const std::string& text, const std::string& source);

// Renders the recipe to mono samples in -1..1. The noise is seeded, so a recipe always sounds the same.
std::vector<float> synthesize(const SoundRecipe& recipe, int sampleRate);

}  // namespace mh
