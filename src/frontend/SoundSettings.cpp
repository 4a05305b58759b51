/*
 * Keeps the stored sound choices and the audio output in step. Volume goes from the store to the
 * output, while a mute tap flips the output and then stores the result. The labels follow the same
 * split: the percentage is read from the store, the mute from the output.
 */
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

int storedPercent(const Preferences& prefs)
{
    // hasKey tells a volume never stored, which is full, from a stored 0, which is silence. A
    // stored 250 reads as 100.
    return prefs.hasKey(storekeys::SoundVolume) ? std::clamp(prefs.getInt(storekeys::SoundVolume), 0, kFull) : kFull;
}

void bind(Node* owner, Node* button, std::function<void()> call)
{
    if (button && button->button()) button->button()->onClick.addListener(owner, std::move(call));
}
}  // namespace

void applySoundSettings(const Preferences& prefs, AudioOutput& audio)
{
    // The cast comes before the division: 75 gives 0.75, where whole numbers would give 0.
    audio.setVolume(static_cast<float>(storedPercent(prefs)) / kFull);
    audio.setMuted(prefs.getInt(storekeys::SoundMuted) != 0);
}

void SoundSettings::fields(FieldVisitor& v)
{
    v("VolumeText", VolumeText);
    v("MuteText", MuteText);
}

void SoundSettings::methods(MethodVisitor& v)
{
    v.method("NextVolume", [this](const Value&) { NextVolume(); });
    v.method("ToggleMute", [this](const Value&) { ToggleMute(); });
}

void SoundSettings::start()
{
    bind(node(), node()->child("Volume"), [this] { NextVolume(); });
    bind(node(), node()->child("Mute"), [this] { ToggleMute(); });
}

void SoundSettings::refresh(Refresh& r)
{
    const AudioOutput* audio = services().audio;
    if (Text* t = VolumeText.get()) r.setJoined(t->text, "Volume: ", storedPercent(*services().prefs), "%");
    if (Text* t = MuteText.get()) r.set(t->text, audio && audio->muted() ? "Sound: muted" : "Sound: on");
}

void SoundSettings::NextVolume()
{
    Preferences& prefs = *services().prefs;
    const int now = storedPercent(prefs);
    // Goes 100, 75, 50, 25, 0, then 100 again. A stored 10 steps to 0, not to -15.
    prefs.setInt(storekeys::SoundVolume, now == 0 ? kFull : std::max(0, now - kStep));
    // This sets the mute from the store too, not the volume alone.
    if (AudioOutput* audio = services().audio) applySoundSettings(prefs, *audio);
}

void SoundSettings::ToggleMute()
{
    AudioOutput* audio = services().audio;
    if (!audio) return;
    audio->setMuted(!audio->muted());
    services().prefs->setInt(storekeys::SoundMuted, audio->muted() ? 1 : 0);
}

}  // namespace mh
