/*
 * Turns a text recipe into samples in two steps: parseSoundRecipe() reads one voice per line, and
 * synthesize() renders the voices and adds them into one buffer. Two tables drive the parser, one
 * from setting words to a member and its range, the other from wave words to the enum. The
 * renderer relies on those ranges, since it divides by the duration and the start frequency
 * without checking them again.
 */
#include "draw/SoundRecipe.h"

#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <sstream>

namespace mh {

namespace {

// The member pointer lets one loop in the parser store any setting. Both ends of the range are
// allowed.
struct Limit {
    float SoundVoice::*member;
    float min;
    float max;
};

const std::map<std::string, Limit>& settings()
{
    // Durations and frequencies have a lower limit above 0 because synthesize() divides by
    // `duration` and by `from`.
    static const std::map<std::string, Limit> table = {
        {"at", {&SoundVoice::at, 0, 10}},          {"for", {&SoundVoice::duration, 0.001f, 10}},
        {"from", {&SoundVoice::from, 1, 20000}},   {"to", {&SoundVoice::to, 1, 20000}},
        {"gain", {&SoundVoice::gain, 0, 1}},       {"attack", {&SoundVoice::attack, 0, 5}},
        {"release", {&SoundVoice::release, 0, 5}},
    };
    return table;
}

const std::map<std::string, SoundVoice::Wave>& waves()
{
    static const std::map<std::string, SoundVoice::Wave> table = {
        {"sine", SoundVoice::Wave::Sine},         {"square", SoundVoice::Wave::Square},
        {"triangle", SoundVoice::Wave::Triangle}, {"saw", SoundVoice::Wave::Saw},
        {"noise", SoundVoice::Wave::Noise},
    };
    return table;
}

}  // namespace

float SoundRecipe::length() const
{
    float end = 0;
    for (const auto& v : voices) end = std::max(end, v.at + v.duration);
    return end;
}

SoundRecipe parseSoundRecipe(const std::string& text, const std::string& source)
{
    SoundRecipe recipe;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        auto fail = [&](const std::string& why) {
            throw SoundError(source + ":" + std::to_string(lineNumber) + ": " + why);
        };
        // The cut comes before the words are read, so a comment may follow a voice on its line. A
        // line left blank is skipped but still counted.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        std::string verb;
        if (!(words >> verb)) continue;
        if (verb != "voice") fail("expected 'voice', found '" + verb + "'");
        std::string waveName;
        words >> waveName;
        auto wave = waves().find(waveName);
        if (wave == waves().end()) fail("unknown wave '" + waveName + "' (sine, square, triangle, saw, noise)");
        SoundVoice voice;
        voice.wave = wave->second;
        bool hasLength = false, hasTo = false, hasFrom = false;
        std::string key, value;
        while (words >> key) {
            auto setting = settings().find(key);
            if (setting == settings().end()) fail("unknown setting '" + key + "'");
            if (!(words >> value)) fail("'" + key + "' needs a number");
            float number = 0;
            auto [end, ec] = readNumber(value.data(), value.data() + value.size(), number);
            const Limit& limit = setting->second;
            // The whole word must be used up, so "0.5s" is refused. The range test is negated so
            // that a NaN, which fails both comparisons, is refused too.
            if (ec != std::errc{} || end != value.data() + value.size() ||
                !(number >= limit.min && number <= limit.max))
                fail("'" + key + "' takes a number from " + std::to_string(limit.min) + " to " +
                     std::to_string(limit.max) + ", found '" + value + "'");
            voice.*limit.member = number;
            hasLength |= key == "for";
            hasTo |= key == "to";
            hasFrom |= key == "from";
        }
        if (!hasLength) fail("a voice needs 'for' (its length in seconds)");
        // With `from 200` alone the pitch stays at 200 instead of gliding to the default 440. `to`
        // alone does glide, from 440.
        if (hasFrom && !hasTo) voice.to = voice.from;
        recipe.voices.push_back(voice);
    }
    if (recipe.voices.empty()) throw SoundError(source + ": no voices");
    return recipe;
}

std::vector<float> synthesize(const SoundRecipe& recipe, int sampleRate)
{
    const double rate = sampleRate;
    // Start, length and total are rounded separately: a start and a length of 1.5 samples each
    // round to 2 + 2, but the total is 3. That is why the loop below also checks the end of the
    // buffer.
    std::vector<float> out(static_cast<std::size_t>(std::llround(recipe.length() * rate)), 0.0f);
    // The state runs on from one noise voice to the next, so the order of the voices affects the
    // result.
    std::uint32_t noiseState = 0x2545F491u;
    for (const auto& v : recipe.voices) {
        auto first = static_cast<std::size_t>(std::llround(v.at * rate));
        auto count = static_cast<std::size_t>(std::llround(v.duration * rate));
        double phase = 0;
        float held = 0;
        for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
            double t = static_cast<double>(i) / rate;
            double progress = t / v.duration;
            // The glide is geometric: from 400 to 100 the halfway point is 400 * (1/4)^0.5 = 200,
            // not 250.
            double freq = v.from * std::pow(static_cast<double>(v.to) / v.from, progress);
            double before = phase;
            // Adding up the phase sample by sample keeps the wave unbroken while the frequency
            // changes.
            phase += freq / rate;
            phase -= std::floor(phase);
            double wave = 0;
            switch (v.wave) {
            case SoundVoice::Wave::Sine: wave = std::sin(2 * std::numbers::pi * phase); break;
            case SoundVoice::Wave::Square: wave = phase < 0.5 ? 1 : -1; break;
            case SoundVoice::Wave::Triangle: wave = 4 * std::fabs(phase - 0.5) - 1; break;
            case SoundVoice::Wave::Saw: wave = 2 * phase - 1; break;
            case SoundVoice::Wave::Noise:
                // The phase falls below its last value when a cycle ends, which is when noise
                // takes a new value. The test for 0 gives the first sample one.
                if (phase < before || i == 0) {
                    noiseState = noiseState * 1664525u + 1013904223u;
                    held = static_cast<float>(noiseState >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
                }
                wave = held;
                break;
            }
            double envelope = 1;
            if (v.attack > 0 && t < v.attack) envelope = t / v.attack;
            double left = v.duration - t;
            // Where the fades overlap in a short voice, the lower one counts. With 0.02 s left of
            // a 0.05 s release it is 0.4.
            if (v.release > 0 && left < v.release) envelope = std::min(envelope, left / v.release);
            out[first + i] += static_cast<float>(v.gain * envelope * wave);
        }
    }
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
    return out;
}

}  // namespace mh
