#pragma once

#include "platform/LinkOpener.h"

namespace mh {

// Starts xdg-open with the address as its one argument: no shell ever sees it.
class SystemLinkOpener final : public LinkOpener {
public:
    bool open(const std::string& url) override;
};

}  // namespace mh
