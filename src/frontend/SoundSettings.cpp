#include "frontend/SoundSettings.h"

#include "platform/AudioOutput.h"
#include "platform/Preferences.h"
#include "platform/Services.h"
#include "scene/BehaviourRegistry.h"
#include "state/StoreKeys.h"

#include <algorithm>
#include <functional>

namespace mh {

MH_REGISTER_BEHAVIOUR(SoundSettings)

namespace {
constexpr int kFull = 100;
constexpr int kStep = 25;

int storedPercent(const Preferences& prefs, const char* key)
{
    return prefs.hasKey(key) ? std::clamp(prefs.getInt(key), 0, kFull) : kFull;
}

float storedVolume(const Preferences& prefs, const char* key)
{
    return static_cast<float>(storedPercent(prefs, key)) / kFull;
}

void stepVolume(Preferences& prefs, const char* key)
{
    const int now = storedPercent(prefs, key);
    prefs.setInt(key, now == 0 ? kFull : std::max(0, now - kStep));
}

void bind(Node* owner, Node* button, std::function<void()> call)
{
    if (button && button->button()) button->button()->onClick.addListener(owner, std::move(call));
}
}  // namespace

void applySoundSettings(const Preferences& prefs, AudioOutput& audio)
{
    audio.setVolume(storedVolume(prefs, storekeys::SoundVolume));
    audio.setMuted(prefs.getInt(storekeys::SoundMuted) != 0);
    audio.setMusicVolume(storedVolume(prefs, storekeys::MusicVolume));
    audio.setMusicMuted(prefs.getInt(storekeys::MusicMuted) != 0);
}

void SoundSettings::fields(FieldVisitor& v)
{
    v("VolumeText", VolumeText);
    v("MuteText", MuteText);
    v("MusicVolumeText", MusicVolumeText);
    v("MusicMuteText", MusicMuteText);
}

void SoundSettings::methods(MethodVisitor& v)
{
    v.method("NextVolume", [this](const Value&) { NextVolume(); });
    v.method("ToggleMute", [this](const Value&) { ToggleMute(); });
    v.method("NextMusicVolume", [this](const Value&) { NextMusicVolume(); });
    v.method("ToggleMusicMute", [this](const Value&) { ToggleMusicMute(); });
}

void SoundSettings::start()
{
    bind(node(), node()->child("Volume"), [this] { NextVolume(); });
    bind(node(), node()->child("Mute"), [this] { ToggleMute(); });
    bind(node(), node()->child("MusicVolume"), [this] { NextMusicVolume(); });
    bind(node(), node()->child("MusicMute"), [this] { ToggleMusicMute(); });
}

void SoundSettings::refresh(Refresh& r)
{
    const AudioOutput* audio = services().audio;
    const Preferences& prefs = *services().prefs;
    if (Text* t = VolumeText.get()) r.setJoined(t->text, "Volume: ", storedPercent(prefs, storekeys::SoundVolume), "%");
    if (Text* t = MuteText.get()) r.set(t->text, audio && audio->muted() ? "Sound: muted" : "Sound: on");
    if (Text* t = MusicVolumeText.get())
        r.setJoined(t->text, "Music: ", storedPercent(prefs, storekeys::MusicVolume), "%");
    if (Text* t = MusicMuteText.get()) r.set(t->text, audio && audio->musicMuted() ? "Music: muted" : "Music: on");
}

void SoundSettings::NextVolume()
{
    Preferences& prefs = *services().prefs;
    stepVolume(prefs, storekeys::SoundVolume);
    if (AudioOutput* audio = services().audio) applySoundSettings(prefs, *audio);
}

void SoundSettings::NextMusicVolume()
{
    Preferences& prefs = *services().prefs;
    stepVolume(prefs, storekeys::MusicVolume);
    if (AudioOutput* audio = services().audio) applySoundSettings(prefs, *audio);
}

void SoundSettings::ToggleMusicMute()
{
    AudioOutput* audio = services().audio;
    if (!audio) return;
    audio->setMusicMuted(!audio->musicMuted());
    services().prefs->setInt(storekeys::MusicMuted, audio->musicMuted() ? 1 : 0);
}

void SoundSettings::ToggleMute()
{
    AudioOutput* audio = services().audio;
    if (!audio) return;
    audio->setMuted(!audio->muted());
    services().prefs->setInt(storekeys::SoundMuted, audio->muted() ? 1 : 0);
}

}  // namespace mh
