#pragma once

#include "platform/Records.h"
#include "scene/Behaviour.h"

#include <optional>
#include <string>

namespace mh {

// The title's way into a chosen run (a typed seed, the daily dungeon) while a run is saved: a run
// dealt and never played gives way without a word; a run in progress is given up only when the
// player says Yes to "Abandon your run on floor N to ...?", and is recorded as abandoned once the
// chosen run has taken its place in the game.
// The panel holds the question, Yes and No (the button "Close", so Esc says No).
class AbandonQuestion : public BehaviourOf<AbandonQuestion> {
public:
    static constexpr const char* TypeName = "AbandonQuestion";

    NodeRef Play;  // the title's button that starts the game
    TextRef QuestionText;

    void fields(FieldVisitor& v) override;
    void start() override;

    // Starts `choice` through Play, asking first when a run in progress would be lost; `purpose`
    // ends the question: "play today's dungeon".
    void Offer(Records::SeedChoice choice, const std::string& purpose);
    void Yes();
    void No();

private:
    void begin(Records::SeedChoice choice);
    std::optional<Records::SeedChoice> asked_;
};

}  // namespace mh
