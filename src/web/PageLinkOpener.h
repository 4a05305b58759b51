#pragma once

#include "platform/LinkOpener.h"
#include "web/PageBridge.h"

namespace mh {

// Links open in a new tab of the browser the game runs in; the page is only ever handed http and https.
class PageLinkOpener final : public LinkOpener {
public:
    explicit PageLinkOpener(PageBridge& page) : page_(page) {}
    bool open(const std::string& url) override { return isOpenableLink(url) && page_.openLink(url); }

private:
    PageBridge& page_;
};

}  // namespace mh
