#pragma once

#include "scene/Behaviour.h"
#include "scene/Refresh.h"

namespace mh {

// The settings' ways out of the run: back to the title (the run stays saved), the tutorial again,
// and abandoning the run, which asks once more and then ends the run as a death does (death screen,
// highscore kept, a new run dealt).
class RunControls : public RefreshingBehaviour<RunControls> {
public:
    static constexpr const char* TypeName = "RunControls";

    NodeRef Player;  // the node with FightManager and PlayerStats
    TextRef AbandonText;

    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;
    void start() override;
    // Due while the label is out of date, and when the "again?" of an abandon runs out.
    double secondsUntilDue() override;

    void QuitToTitle();
    void ReplayTutorial();
    void Abandon();

private:
    void refresh(Refresh& r) override;
    double confirmUntil_ = -1;  // the abandon button asks "again?" until then
};

}  // namespace mh
