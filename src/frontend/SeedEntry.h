#pragma once

#include "scene/Behaviour.h"

#include <string>

namespace mh {

// The title's seed entry: a panel with a key for each digit (the keyboard's digits press them too),
// the code typed so far, and Start, which begins a new run from that code through the Play button.
// A run in progress is given up for it only when the player says so (AbandonQuestion).
class SeedEntry : public BehaviourOf<SeedEntry> {
public:
    static constexpr const char* TypeName = "SeedEntry";

    NodeRef Question;  // the panel with AbandonQuestion, which starts the run through the Play button
    NodeRef Open;  // the title's button that shows this panel
    TextRef CodeText;
    TextRef MessageText;
    std::string Typed;  // the digits typed so far

    void fields(FieldVisitor& v) override;
    void start() override;

    void Show();
    void Type(int digit);
    void Delete();
    void Start();
    void Close();

private:
    void refresh(std::string message);
};

}  // namespace mh
