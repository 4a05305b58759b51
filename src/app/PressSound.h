#pragma once

namespace mh {

class AudioOutput;
class Node;

// Every press the player makes clicks; a card gives the swish of a card instead. The game's own
// sounds (hits, deaths, bolts) come from its audio sources. Nothing pressed, nothing heard.
void playPressSound(AudioOutput& audio, const Node* pressed);

}  // namespace mh
