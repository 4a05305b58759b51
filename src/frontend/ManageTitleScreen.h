#pragma once

#include "scene/Behaviour.h"

namespace mh {

// The title scene: shows the highscore, loads the game or the tutorial in the background with the
// progress on the pressed button, and shows the start advert once the ad service has one.
class ManageTitleScreen : public BehaviourOf<ManageTitleScreen> {
public:
    static constexpr const char* TypeName = "ManageTitleScreen";

    TextRef Highscore;
    NodeRef EndlessMode;  // a button with a child "Text"
    NodeRef StoryMode;    // the tutorial's button, with a child "Text"

    void start() override;
    void fields(FieldVisitor& visitor) override;
    // PlayTutorial is left to the scene to bind, on the StoryMode button.
    void methods(MethodVisitor& visitor) override;

    Sequence ShowAdWhenReady();
    Sequence PlayGame();
    Sequence PlayTutorial();

private:
    // Starts the load of a build index and writes "Loaded: N%" into `button`'s "Text" every frame
    // until the load is done.
    Sequence LoadWithProgress(int buildIndex, NodeRef button);

    bool Loading = false;
};

}  // namespace mh
