#pragma once

#include "scene/Behaviour.h"
#include "scene/Refresh.h"

namespace mh {

class AudioOutput;
class Preferences;

// Gives the audio output the stored volumes (percentages; none stored is full) and mutes, of the
// sounds and of the music.
void applySoundSettings(const Preferences& prefs, AudioOutput& audio);

// The settings' sound buttons: the volume, stepping down a quarter a tap and from silent back to
// full, and the sound on or muted; the music's volume and mute beside them, stepping alike. All
// are stored; the M key mutes the sounds too, and the button shows it.
class SoundSettings : public RefreshingBehaviour<SoundSettings> {
public:
    static constexpr const char* TypeName = "SoundSettings";

    TextRef VolumeText;
    TextRef MuteText;
    TextRef MusicVolumeText;
    TextRef MusicMuteText;

    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;
    void start() override;

    void NextVolume();
    void ToggleMute();
    void NextMusicVolume();
    void ToggleMusicMute();

private:
    void refresh(Refresh& r) override;
};

}  // namespace mh
