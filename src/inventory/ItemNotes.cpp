/*
 * Rebuilds the notes from the item page's children on each refresh while that page is active, and
 * otherwise just hides the label.
 */
#include "inventory/ItemNotes.h"

#include "content/KindLibrary.h"
#include "platform/Services.h"
#include "scene/BehaviourRegistry.h"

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
        const ItemKind* kind = services().kinds ? services().kinds->item(ItemPage->child(i)->name()) : nullptr;
        // A child whose name is no item kind, such as the Exit button, adds no line.
        if (!kind) continue;
        if (!text.empty()) text += "\n";
        text += kind->name + ": " + describeItem(*kind);
    }
    r.set(notes->text, text);
}

}  // namespace mh
