/*
 * Plays clips through an SDL device that pulls its samples from a mixer. The play call adds a
 * decoded clip to the mixer, and the callback, on SDL's audio thread, mixes what is due; the
 * device lock keeps the two apart.
 */
#include "client/SdlAudio.h"

#include <iostream>

namespace mh {

SdlAudio::SdlAudio(SoundCache& sounds) : sounds_(sounds)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << "murkhollow: no sound (" << SDL_GetError() << ")\n";
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kSoundRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The last 0 allows no change of format, so the callback can rely on mono floats at
    // kSoundRate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        std::cerr << "murkhollow: no sound (" << SDL_GetError() << ")\n";
        return;
    }
    // SDL opens a device paused; the callback runs from here on.
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio()
{
    // Stops the callback before the mixer it uses is destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
}

void SdlAudio::callback(void* self, Uint8* stream, int length)
{
    auto* audio = static_cast<SdlAudio*>(self);
    audio->mixer_.mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / sizeof(float));
}

void SdlAudio::play(const std::string& clip, float volume, float pitch)
{
    if (muted() || !device_) return;
    // Fetched before locking, since a first use reads and decodes a file and would hold up the
    // callback.
    auto sound = sounds_.get(clip);
    if (!sound) return;
    SDL_LockAudioDevice(device_);
    mixer_.play(std::move(sound), volume * this->volume(), pitch);
    SDL_UnlockAudioDevice(device_);
}

}  // namespace mh
