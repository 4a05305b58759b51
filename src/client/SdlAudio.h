#pragma once

#include "draw/AssetCaches.h"
#include "platform/AudioOutput.h"

#include <SDL.h>

#include <filesystem>

namespace mh {

// Sound through the SDL audio device. With no device (no sound card, a dummy driver) it stays
// silent after one line on stderr; the game runs on either way. A device that goes away is given
// up and the default one opened again, then or when a device comes back; minimised, it pauses.
class SdlAudio final : public AudioOutput {
public:
    explicit SdlAudio(SoundCache& sounds);
    // Opens the device: the window does it once its first frame is shown, as finding the sound
    // card takes milliseconds the start-up need not wait for. Sounds before then are not played.
    void start();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void play(const std::string& clip, float volume, float pitch) override;
    // SDL's audio device added and removed events; others are left alone.
    void handle(const SDL_Event& event);
    void setPaused(bool paused);
    // The open output, 0 while there is none.
    SDL_AudioDeviceID device() const { return device_; }

private:
    static void callback(void* self, Uint8* stream, int length);
    bool open();

    SoundCache& sounds_;
    SDL_AudioDeviceID device_ = 0;
    bool started_ = false;  // SDL's audio subsystem is up
    bool paused_ = false;
    Mixer mixer_{kSoundRate};
};

}  // namespace mh
