#pragma once

#include "scene/Behaviour.h"

#include <string>

namespace mh {

// A slot of the card inventory: names the action card (its resource name under Cards/Actions/)
// that this slot offers to the draw of new cards, and shows that card's picture.
class SelectedCard : public BehaviourOf<SelectedCard> {
public:
    static constexpr const char* TypeName = "SelectedCard";

    std::string Selected;  // empty: the slot holds no card
    std::string Type = "Any";
    bool Locked = true;

    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;
    void start() override;

    void ReImage();
};

}  // namespace mh
