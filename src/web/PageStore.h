#pragma once

#include "platform/Preferences.h"
#include "web/PageBridge.h"
#include "web/PageStoreItem.h"

namespace mh {

// The preferences store on the page: the same JSON the desktop writes to its file, kept in the
// page's storage by PageStoreItem with a last good copy beside it, and damage handled the same way.
class PageStore final : public Preferences {
public:
    static constexpr const char* kItem = "murkhollow/preferences.json";
    static constexpr const char* kLastGoodItem = "murkhollow/preferences.json.last-good";

    explicit PageStore(PageBridge& page);

    // Reads the store; a damaged or missing copy is reported in one line and the last good copy
    // (or an empty store) used, with every damaged copy kept aside under a name of its own.
    void load();

protected:
    bool write() override;

private:
    PageStoreItem item_;
};

}  // namespace mh
