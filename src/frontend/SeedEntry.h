#pragma once

#include "scene/Behaviour.h"

#include <string>

namespace mh {

// The title's seed entry: a panel with a key for each digit (the keyboard's digits press them too),
// the code typed so far, and Start, which begins a new run from that code through the Play button.
// A run in play is never dropped for it: the player is told to finish or abandon it first.
class SeedEntry : public BehaviourOf<SeedEntry> {
public:
    static constexpr const char* TypeName = "SeedEntry";

    NodeRef Play;  // the title's button that starts the game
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
