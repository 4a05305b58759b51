#pragma once

#include "platform/Records.h"
#include "web/PageBridge.h"
#include "web/PageStoreItem.h"

namespace mh {

// The records on the page: the same versioned JSON the desktop keeps in its records file, under a
// key of their own in the page's storage, with a last good copy and damage handled as the
// preferences' are. Written at once: the page has no writer thread.
class PageRecords final : public Records {
public:
    static constexpr const char* kItem = "murkhollow/records.json";
    static constexpr const char* kLastGoodItem = "murkhollow/records.json.last-good";

    explicit PageRecords(PageBridge& page);

    // Reads the records; damage is one line, the damaged copy kept aside, and the game starts with
    // the last good copy or no records.
    void load();

protected:
    bool write() override;

private:
    PageStoreItem item_;
};

}  // namespace mh
