#include "inventory/ItemNotes.h"

#include "scene/BehaviourRegistry.h"
#include "state/InventoryManager.h"

namespace mh {

MH_REGISTER_BEHAVIOUR(ItemNotes)

void ItemNotes::fields(FieldVisitor& v)
{
    v("ItemPage", ItemPage);
    v("Notes", Notes);
}

void ItemNotes::refresh(Refresh& r)
{
    Text* notes = Notes.get();
    if (!notes) return;
    const bool shown = ItemPage && ItemPage->activeSelf();
    r.setActive(*Notes.node.get(), shown);
    if (!shown) return;
    std::string text;
    for (std::size_t i = 0; i < ItemPage->childCount(); ++i) {
        Node* item = ItemPage->child(i)->child("Item");
        Node* name = item ? item->child("ItemName") : nullptr;
        if (!name || !name->text()) continue;
        const std::string effect = InventoryManager::itemEffect(name->text()->text);
        if (effect.empty()) continue;
        if (!text.empty()) text += "\n";
        text += name->text()->text + ": " + effect;
    }
    r.set(notes->text, text);
}

}  // namespace mh
