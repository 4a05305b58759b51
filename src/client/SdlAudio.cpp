/*
 * Passes clips from the sound cache to a mixer, which SDL drains through the callback on its own
 * audio thread. start() has to come first: until then handle() ignores events and play() finds no
 * device. A device id of 0 tells the other methods there is nothing to pause, lock or close.
 */
#include "client/SdlAudio.h"

#include <iostream>

namespace mh {

SdlAudio::SdlAudio(SoundCache& sounds) : sounds_(sounds) {}

void SdlAudio::start()
{
    if (started_) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << "murkhollow: no sound (" << SDL_GetError() << ")\n";
        return;
    }
    // Set even if open() then fails, so that handle() can still open a device plugged in later.
    started_ = true;
    if (!open()) std::cerr << "murkhollow: no sound (" << SDL_GetError() << ")\n";
}

SdlAudio::~SdlAudio()
{
    if (device_) SDL_CloseAudioDevice(device_);
}

bool SdlAudio::open()
{
    SDL_AudioSpec want{};
    want.freq = kSoundRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    // SDL opens a device paused, so without this call the callback would not run; a reopened
    // device also takes up the pause state kept here.
    if (device_) SDL_PauseAudioDevice(device_, paused_ ? 1 : 0);
    return device_ != 0;
}

void SdlAudio::handle(const SDL_Event& event)
{
    if (!started_) return;
    if (event.type == SDL_AUDIODEVICEREMOVED && !event.adevice.iscapture && event.adevice.which == device_) {
        // The sounds still playing carry on where they were once a device is back.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        open();  // another output may still be there (the speakers, when headphones go)
    } else if (event.type == SDL_AUDIODEVICEADDED && !event.adevice.iscapture && !device_) {
        open();
    }
}

void SdlAudio::setPaused(bool paused)
{
    paused_ = paused;
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudio::callback(void* self, Uint8* stream, int length)
{
    auto* audio = static_cast<SdlAudio*>(self);
    audio->mixer_.mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / sizeof(float));
}

void SdlAudio::play(const std::string& clip, float volume, float pitch)
{
    if (muted() || !device_) return;
    auto sound = sounds_.get(clip);
    if (!sound) return;
    // The callback mixes on another thread, so the mixer is changed only while SDL holds that
    // thread off.
    SDL_LockAudioDevice(device_);
    mixer_.play(std::move(sound), volume * this->volume(), pitch);
    SDL_UnlockAudioDevice(device_);
}

}  // namespace mh
