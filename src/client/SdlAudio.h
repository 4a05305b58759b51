#pragma once

#include "draw/AssetCaches.h"
#include "platform/AudioOutput.h"

#include <SDL.h>

#include <filesystem>

namespace mh {

// Sound through the SDL audio device. With no device (no sound card, a dummy driver) it stays
// silent after one line on stderr; the game runs on either way.
class SdlAudio final : public AudioOutput {
public:
    explicit SdlAudio(SoundCache& sounds);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void play(const std::string& clip, float volume, float pitch) override;

private:
    static void callback(void* self, Uint8* stream, int length);

    SoundCache& sounds_;
    SDL_AudioDeviceID device_ = 0;
    Mixer mixer_{kSoundRate};
};

}  // namespace mh
