#pragma once

#include "scene/Behaviour.h"
#include "scene/Refresh.h"

namespace mh {

class AudioOutput;
class Preferences;

// Gives the audio output the stored volume (a percentage; none stored is full) and mute.
void applySoundSettings(const Preferences& prefs, AudioOutput& audio);

// The settings' sound buttons: the volume, stepping down a quarter a tap and from silent back to
// full, and the sound on or muted. Both are stored; the M key mutes too, and the button shows it.
class SoundSettings : public RefreshingBehaviour<SoundSettings> {
public:
    static constexpr const char* TypeName = "SoundSettings";

    TextRef VolumeText;
    TextRef MuteText;

    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;
    void start() override;

    void NextVolume();
    void ToggleMute();

private:
    void refresh(Refresh& r) override;
};

}  // namespace mh
