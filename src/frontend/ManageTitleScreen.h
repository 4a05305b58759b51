#pragma once

#include "scene/Behaviour.h"

#include <memory>
#include <vector>

namespace mh {

struct LoadOperation;

// The title scene: shows the highscore, loads the game or the tutorial in the background with the
// progress on the pressed button, and shows the start advert once the ad service has one.
class ManageTitleScreen : public BehaviourOf<ManageTitleScreen> {
public:
    static constexpr const char* TypeName = "ManageTitleScreen";

    TextRef Highscore;
    NodeRef EndlessMode;  // a button with a child "Text"
    NodeRef StoryMode;    // the tutorial's button, with a child "Text"
    // The title's own panels (the seed keypad, the question before an abandon): the start advert
    // waits while one is open, so it never covers one or takes a tap meant for it.
    std::vector<NodeRef> Panels;

    void start() override;
    void fields(FieldVisitor& visitor) override;
    // PlayTutorial is left to the scene to bind, on the StoryMode button.
    void methods(MethodVisitor& visitor) override;

    Sequence ShowAdWhenReady();
    Sequence PlayGame();
    Sequence PlayTutorial();

private:
    bool panelOpen() const;
    // Starts the background load of a build index; `button` must have the "Text" that shows it.
    std::shared_ptr<LoadOperation> beginLoad(int buildIndex, const NodeRef& button);
    // Writes "Loaded: N%" into `button`'s "Text" every frame until the load is done.
    Sequence ShowProgress(std::shared_ptr<LoadOperation> load, NodeRef button);

    // True from a press of EndlessMode until the game scene replaces the title, or its load ends
    // without doing so.
    bool Loading = false;
};

}  // namespace mh
