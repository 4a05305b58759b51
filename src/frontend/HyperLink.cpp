/*
 * Opens the address held in Link through the platform's link opener when HyperLinkUp is called by
 * name, and reports a refused or failed link on stderr.
 */
#include "frontend/HyperLink.h"

#include "platform/LinkOpener.h"
#include "platform/Services.h"
#include "scene/BehaviourRegistry.h"

#include <iostream>

namespace mh {

MH_REGISTER_BEHAVIOUR(HyperLink)

void HyperLink::fields(FieldVisitor& visitor) { visitor("Link", Link); }

void HyperLink::methods(MethodVisitor& visitor)
{
    visitor.method("HyperLinkUp", [this](const Value&) { HyperLinkUp(); });
}

void HyperLink::HyperLinkUp()
{
    LinkOpener* links = services().links;
    // With no opener service the call ends quietly, before Link is even checked.
    if (!links) return;
    // The opener itself refuses anything but http and https; say why nothing opened.
    if (!isOpenableLink(Link)) {
        std::cerr << "murkhollow: the link '" << Link << "' is not opened: only http and https addresses are\n";
        return;
    }
    if (!links->open(Link)) std::cerr << "murkhollow: could not open the link '" << Link << "'\n";
}

}  // namespace mh
