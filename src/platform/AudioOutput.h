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

    // The music: one clip looped under the sounds, with a volume and a mute of its own. Setting the
    // clip that plays already carries it on; an empty name stops it.
    void setMusic(const std::string& clip);
    const std::string& music() const { return music_; }
    void setMusicVolume(float volume);
    float musicVolume() const { return musicVolume_; }
    void setMusicMuted(bool muted);
    bool musicMuted() const { return musicMuted_; }
    // What the music plays at now: 0 while it is muted.
    float musicGain() const { return musicMuted_ ? 0.0f : musicVolume_; }

protected:
    // The music's clip or gain changed: the output plays it so from now on.
    virtual void musicChanged() {}

private:
    bool muted_ = false;
    float volume_ = 1;
    std::string music_;
    float musicVolume_ = 1;
    bool musicMuted_ = false;
};

inline void AudioOutput::setMusic(const std::string& clip)
{
    if (clip == music_) return;
    music_ = clip;
    musicChanged();
}

inline void AudioOutput::setMusicVolume(float volume)
{
    musicVolume_ = volume < 0 ? 0 : volume > 1 ? 1 : volume;
    musicChanged();
}

inline void AudioOutput::setMusicMuted(bool muted)
{
    musicMuted_ = muted;
    musicChanged();
}

// The headless output: remembers what was played so tests can check it, the music as each change
// to what it plays (its clip and gain).
class RecordingAudio final : public AudioOutput {
public:
    struct Played {
        std::string clip;
        float volume;
        float pitch;
    };
    std::vector<Played> played;
    std::vector<Played> musicPlayed;
    void play(const std::string& clip, float volume, float pitch) override { played.push_back({clip, volume, pitch}); }

private:
    void musicChanged() override { musicPlayed.push_back({music(), musicGain(), 1}); }
};

}  // namespace mh
