#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace mh {

// A rendered sound: mono samples in -1..1 at their own rate.
struct SoundClip {
    int sampleRate = 44100;
    std::vector<float> samples;
};

// The rules every target plays a sound by: volume clamped to 0..1 (not a number is silence), and
// only a positive, finite pitch plays at all.
float soundGain(float volume);
bool playablePitch(float pitch);

// Mixes the sounds that are playing into the output, mono. Volume is clamped to 0..1 here; pitch
// is the playback rate (2 plays an octave up, in half the time).
class Mixer {
public:
    static constexpr std::size_t kMaxVoices = 32;

    explicit Mixer(int outputRate) : outputRate_(outputRate) {}

    void play(std::shared_ptr<const SoundClip> clip, float volume, float pitch);
    // The music: `clip` looped under the sounds at `volume` (clamped as theirs). The clip that loops
    // already only changes its volume and goes on where it was; a null clip stops the music.
    void loop(std::shared_ptr<const SoundClip> clip, float volume);
    // Fills `out` with the next `count` samples and moves every voice on; finished voices end.
    void mix(float* out, std::size_t count);
    std::size_t playing() const { return voices_.size(); }

private:
    struct Voice {
        std::shared_ptr<const SoundClip> clip;
        double position = 0;  // in clip samples
        double step = 1;      // clip samples per output sample
        float gain = 1;
    };
    int outputRate_;
    std::vector<Voice> voices_;
    Voice loop_;  // no clip while no music plays
};

}  // namespace mh
