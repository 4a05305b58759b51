#pragma once

#include "platform/StoreCopies.h"
#include "web/PageBridge.h"

#include <string>

namespace mh {

// One store kept in the page's storage, as the desktop keeps one in a file: its text under its own
// key, the last good copy under another, damaged copies kept aside under names of their own. The
// page has no thread to hand a write to, and its storage writes whole or not at all, so a write is
// made at once. The preferences and the records each keep one.
class PageStoreItem {
public:
    // `what` names the store in reports: "preferences", "records".
    PageStoreItem(PageBridge& page, std::string key, std::string lastGoodKey, std::string what);

    // Reads the store through `read`; see loadStoreCopies for what damage does.
    StoreLoaded load(const StoreReader& read, const std::string& startingAfresh);
    // The copy now current becomes the last good one, then `text` replaces it. A refusal (the
    // storage full or switched off) is reported once until a write succeeds again.
    bool write(const std::string& text);

private:
    PageBridge& page_;
    std::string key_;
    std::string lastGoodKey_;
    std::string what_;
    bool writeFailureReported_ = false;
};

}  // namespace mh
