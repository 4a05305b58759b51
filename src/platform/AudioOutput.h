#pragma once

#include <string>
#include <vector>

namespace mh {

// Where audio sources send their sounds. Volume is clamped to 0..1 by the output, pitch is the rate.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void play(const std::string& clip, float volume, float pitch) = 0;
    virtual void setMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }
    // The player's volume, 0 to 1, by which every sound is scaled at the output.
    void setVolume(float volume) { volume_ = volume < 0 ? 0 : volume > 1 ? 1 : volume; }
    float volume() const { return volume_; }

private:
    bool muted_ = false;
    float volume_ = 1;
};

// The headless output: remembers what was played so tests can check it.
class RecordingAudio final : public AudioOutput {
public:
    struct Played {
        std::string clip;
        float volume;
        float pitch;
    };
    std::vector<Played> played;
    void play(const std::string& clip, float volume, float pitch) override { played.push_back({clip, volume, pitch}); }
};

}  // namespace mh
