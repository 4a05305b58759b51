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

}  // namespace mh
