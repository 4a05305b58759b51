/*
 * Hands Clip to the audio output once, when the node starts; without an audio service it does
 * nothing.
 */
#include "frontend/MusicLoop.h"

#include "platform/AudioOutput.h"
#include "platform/Services.h"
#include "scene/BehaviourRegistry.h"

namespace mh {

MH_REGISTER_BEHAVIOUR(MusicLoop)

void MusicLoop::fields(FieldVisitor& visitor) { visitor("Clip", Clip); }

void MusicLoop::start()
{
    if (AudioOutput* audio = services().audio) audio->setMusic(Clip);
}

}  // namespace mh
