#pragma once

#include "scene/Behaviour.h"
#include "scene/Refresh.h"

namespace mh {

// Under the item page's grid, what each item does, shown while that page is open.
class ItemNotes : public RefreshingBehaviour<ItemNotes> {
public:
    static constexpr const char* TypeName = "ItemNotes";

    NodeRef ItemPage;  // the inventory's item page
    TextRef Notes;     // a label beside the page, not on it: the page holds only item slots

    void fields(FieldVisitor& v) override;

private:
    void refresh(Refresh& r) override;
};

}  // namespace mh
