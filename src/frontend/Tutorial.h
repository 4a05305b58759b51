#pragma once

#include "scene/Behaviour.h"

namespace mh {

// The scripted first fight against a slime: a message screen fades in and out over the scene, each
// tap on it shows the next text, and at four points the player must press a particular card.
class Tutorial : public BehaviourOf<Tutorial> {
public:
    static constexpr const char* TypeName = "Tutorial";

    NodeRef Enemy;      // the slime's card, with a text child "Health"
    NodeRef Screen;     // an image with a button and a text child "Text"
    TextRef Health;     // the player's health read-out
    TextRef Willpower;  // its parent is the Will Power card, a button
    int Stage = 0;

    void start() override;
    void fields(FieldVisitor& visitor) override;

    // One tap on the screen.
    void Continue();
    // The handlers of the Slash card, the Will Power card, the Defend card and the Bash card.
    void StartContinue1();
    void StartContinue2();
    void StartContinue3();
    void StartContinue4();
    // Fades the screen in (1) or out (-1).
    Sequence ShowHideScreen(int Negative);

private:
    Node& card(const char* name) const;
    void bindCard(Node& button, void (Tutorial::*handler)());
    static void showHint(Node& button, bool shown);
    void say(const char* text);
    void fadeIn();
    void fadeOut();
    // The card handlers move the script on only at the stage they wait at.
    void advanceFrom(int waitingStage, const char* text);

    NodeRef awaited_;  // the card the script waits for, whose hint shows once the message has faded
};

}  // namespace mh
