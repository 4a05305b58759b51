#include "web/PageAudio.h"

namespace mh {

void PageAudio::play(const std::string& clip, float volume, float pitch)
{
    if (muted() || !playablePitch(pitch)) return;
    // A clip that would not render is reported once by the cache and then stays silent.
    auto sound = sounds_.get(clip);
    if (!sound || sound->samples.empty()) return;
    page_.playSound(clip, soundGain(volume), pitch);
}

void PageAudio::musicChanged()
{
    // The page asks for the samples by name, so a clip that would not render is no music at all.
    auto sound = music().empty() ? nullptr : sounds_.get(music());
    page_.playMusic(sound && !sound->samples.empty() ? music() : std::string(), musicGain());
}

}  // namespace mh
