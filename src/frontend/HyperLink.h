#pragma once

#include "scene/Behaviour.h"

#include <string>

namespace mh {

// A button that opens a web address in the system's browser.
class HyperLink : public BehaviourOf<HyperLink> {
public:
    static constexpr const char* TypeName = "HyperLink";

    std::string Link;

    void fields(FieldVisitor& visitor) override;
    // HyperLinkUp is bound by the scene to the link button.
    void methods(MethodVisitor& visitor) override;

    void HyperLinkUp();
};

}  // namespace mh
