#pragma once

#include "scene/Behaviour.h"

namespace mh {

// Under the item page's grid, what each item does, shown while that page is open.
class ItemNotes : public BehaviourOf<ItemNotes> {
public:
    static constexpr const char* TypeName = "ItemNotes";

    NodeRef ItemPage;  // the inventory's item page
    TextRef Notes;     // a label beside the page, not on it: the page holds only item slots

    void fields(FieldVisitor& v) override;
    void update() override;
};

}  // namespace mh
