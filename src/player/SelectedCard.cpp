#include "player/SelectedCard.h"

#include "content/KindLibrary.h"
#include "draw/Palette.h"
#include "platform/Services.h"
#include "player/ActionCardFace.h"
#include "scene/BehaviourRegistry.h"
#include "scene/SceneTree.h"
#include "scene/Templates.h"

#include <iostream>

namespace mh {

MH_REGISTER_BEHAVIOUR(SelectedCard)

namespace {
// What a card-inventory slot shows of its card: the picture and name, and the card's own text
// and cost, so the page tells what each card does.
constexpr const char* kShownParts[] = {"Picture", "CardName", "Effect", "Cost"};
}  // namespace

void SelectedCard::fields(FieldVisitor& v)
{
    v("Selected", Selected);
    v("Type", Type);
    v("Locked", Locked);
}

void SelectedCard::methods(MethodVisitor& v)
{
    v.method("ReImage", [this](const Value&) { ReImage(); });
}

void SelectedCard::start() { ReImage(); }

void SelectedCard::ReImage()
{
    for (const char* name : kShownParts)
        if (Node* old = node()->child(name)) {
            old->setName(std::string("~") + name);  // so a refill in the same frame does not find it
            tree().destroy(old);
        }
    Image* image = node()->image();
    if (!image || image->color.a <= 0) return;

    Color shown = palette::Ash;  // an empty slot
    if (!Selected.empty()) {
        TemplateLibrary& templates = *services().templates;
        const CardKind* kind = services().kinds ? services().kinds->card(Selected) : nullptr;
        if (kind && templates.exists(kind->look)) {
            auto card = templates.instantiate(kind->look);
            dressActionCard(*card, *kind);
            for (const char* name : kShownParts)
                if (Node* part = card->child(name)) {
                    Node* copy = node()->addChild(part->clone());
                    copy->rect.offsetMin = copy->rect.offsetMax = {0, 0};
                    // A part the card places in pixels from its left edge (its name, kept in
                    // sight on a half-covered card) has no width left without its offsets.
                    if (copy->rect.anchorMin.x == copy->rect.anchorMax.x)
                        copy->rect.setAnchors({0.05f, copy->rect.anchorMin.y}, {0.95f, copy->rect.anchorMax.y});
                }
            shown = palette::Plain;
        } else {
            std::cerr << "murkhollow: card inventory slot '" << node()->path() << "' names \"" << Selected
                      << "\", which has no card record or template; the slot is shown empty\n";
        }
    }
    image->color = Locked ? palette::Stone : shown;
}

}  // namespace mh
