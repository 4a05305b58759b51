/*
 * Mixes playing clips into one mono output stream. play() adds a one-shot voice and loop() sets
 * the single looping one; both work out a step, in clip samples per output sample, by which mix()
 * walks the clip with linear interpolation. mix() clears the buffer, adds the loop and the voices,
 * drops the voices that have run out and clamps the sum.
 */
#include "draw/Mixer.h"

#include <algorithm>
#include <cmath>

namespace mh {

float soundGain(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

bool playablePitch(float pitch) { return pitch > 0 && std::isfinite(pitch); }

void Mixer::play(std::shared_ptr<const SoundClip> clip, float volume, float pitch)
{
    // Empty clips must be kept out of voices_, because mix() takes size() - 1 of an unsigned size,
    // which would wrap round.
    if (!clip || clip->samples.empty() || !playablePitch(pitch)) return;
    const float gain = soundGain(volume);
    if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());  // the oldest gives way
    // A 22050 Hz clip at pitch 2 on a 44100 Hz output steps 2 * 22050 / 44100 = 1 clip sample.
    double step = static_cast<double>(pitch) * clip->sampleRate / outputRate_;
    voices_.push_back({std::move(clip), 0.0, step, gain});
}

void Mixer::loop(std::shared_ptr<const SoundClip> clip, float volume)
{
    if (!clip || clip->samples.empty()) {
        loop_ = {};
        return;
    }
    if (clip != loop_.clip) loop_ = {clip, 0.0, static_cast<double>(clip->sampleRate) / outputRate_, 0};
    loop_.gain = soundGain(volume);
}

void Mixer::mix(float* out, std::size_t count)
{
    std::fill(out, out + count, 0.0f);
    if (loop_.clip) {
        const auto& s = loop_.clip->samples;
        const auto size = static_cast<double>(s.size());
        for (std::size_t i = 0; i < count; ++i) {
            auto index = static_cast<std::size_t>(loop_.position);
            double frac = loop_.position - static_cast<double>(index);
            float next = s[(index + 1) % s.size()];  // the end runs on into the start
            out[i] += loop_.gain * static_cast<float>(s[index] + (next - s[index]) * frac);
            loop_.position += loop_.step;
            // Subtracting the size instead of going back to 0 keeps the overshoot, so the loop
            // stays in time.
            if (loop_.position >= size) loop_.position -= size;
        }
    }
    for (auto& v : voices_) {
        const auto& s = v.clip->samples;
        const double last = static_cast<double>(s.size() - 1);
        for (std::size_t i = 0; i < count && v.position <= last; ++i) {
            auto index = static_cast<std::size_t>(v.position);
            double frac = v.position - static_cast<double>(index);
            // index + 1 is out of range only when the position is exactly the last sample; frac is
            // 0 then, so this 0 is not heard.
            float next = index + 1 < s.size() ? s[index + 1] : 0.0f;
            out[i] += v.gain * static_cast<float>(s[index] + (next - s[index]) * frac);
            v.position += v.step;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return v.position > static_cast<double>(v.clip->samples.size() - 1); });
    for (std::size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace mh
