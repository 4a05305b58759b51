/*
 * Chooses between two sounds by whether the pressed node carries a UseActionCard behaviour.
 */
#include "app/PressSound.h"

#include "platform/AudioOutput.h"
#include "scene/Node.h"

namespace mh {

void playPressSound(AudioOutput& audio, const Node* pressed)
{
    if (!pressed) return;
    audio.play(pressed->behaviourByType("UseActionCard") ? "CardPlayed" : "Button", 0.35f, 1.0f);
}

}  // namespace mh
