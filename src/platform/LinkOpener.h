#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mh {

// Opens an address in the system's browser. Only http and https are ever passed on.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // False when the address was refused or the opener could not be started.
    virtual bool open(const std::string& url) = 0;
};

// http:// or https:// followed by a host, with no spaces or control characters.
bool isOpenableLink(std::string_view url);

class RecordingLinkOpener final : public LinkOpener {
public:
    std::vector<std::string> opened;
    bool open(const std::string& url) override
    {
        if (!isOpenableLink(url)) return false;
        opened.push_back(url);
        return true;
    }
};

}  // namespace mh
