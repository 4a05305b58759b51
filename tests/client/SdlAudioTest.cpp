#include "client/SdlAudio.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace mh {
namespace {

// The real output on SDL's dummy audio driver, given the events SDL sends when a device goes away
// or comes, and the window's minimising.
class AudioDevices : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        audio = std::make_unique<SdlAudio>(sounds);
        audio->start();
        ASSERT_NE(audio->device(), 0u);
    }
    void TearDown() override
    {
        audio.reset();
        SDL_Quit();
    }
    static SDL_Event deviceEvent(Uint32 type, Uint32 which, bool capture = false)
    {
        SDL_Event e{};
        e.type = type;
        e.adevice.which = which;
        e.adevice.iscapture = capture ? 1 : 0;
        return e;
    }
    SDL_AudioStatus status() { return SDL_GetAudioDeviceStatus(audio->device()); }

    SoundCache sounds = makeSoundCache(std::filesystem::path(MURKHOLLOW_ASSETS) / "sounds");
    std::unique_ptr<SdlAudio> audio;
};

TEST_F(AudioDevices, ALostDeviceIsOpenedAgainAndOthersAreLeftAlone)
{
    const SDL_AudioDeviceID first = audio->device();
    audio->handle(deviceEvent(SDL_AUDIODEVICEREMOVED, first + 100));
    EXPECT_EQ(status(), SDL_AUDIO_PLAYING);
    EXPECT_EQ(audio->device(), first) << "another device went: ours stays";
    audio->handle(deviceEvent(SDL_AUDIODEVICEREMOVED, first, true));
    EXPECT_EQ(audio->device(), first) << "a microphone of the same number went: ours stays";

    // A dead device stops calling back, as a paused one does; only a device opened afresh plays.
    SDL_PauseAudioDevice(first, 1);
    audio->handle(deviceEvent(SDL_AUDIODEVICEREMOVED, first));
    ASSERT_NE(audio->device(), 0u) << "the default output is opened again";
    EXPECT_EQ(status(), SDL_AUDIO_PLAYING) << "a new device, not the dead one";
    const SDL_AudioDeviceID second = audio->device();
    audio->handle(deviceEvent(SDL_AUDIODEVICEADDED, 0));
    EXPECT_EQ(audio->device(), second) << "a device plugged in while one plays changes nothing";
    audio->play("Button", 1, 1);  // plays through the new device without a fault
}

TEST_F(AudioDevices, MinimisedItPausesAndADeviceOpenedMeanwhileStaysPaused)
{
    audio->setPaused(true);
    EXPECT_EQ(status(), SDL_AUDIO_PAUSED);
    audio->handle(deviceEvent(SDL_AUDIODEVICEREMOVED, audio->device()));
    ASSERT_NE(audio->device(), 0u);
    EXPECT_EQ(status(), SDL_AUDIO_PAUSED) << "still minimised";
    audio->setPaused(false);
    EXPECT_EQ(status(), SDL_AUDIO_PLAYING);
}

}  // namespace
}  // namespace mh
