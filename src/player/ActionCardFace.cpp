/*
 * Makes a cloned card node into the card its record describes, filling the UseActionCard figures
 * that the fight reads and the labels that the player sees.
 */
#include "player/ActionCardFace.h"

#include "content/CardFace.h"
#include "state/UseActionCard.h"
#include "scene/Node.h"

namespace mh {

namespace {

void setText(Node& card, const char* path, const std::string& text)
{
    Node* label = findPath(&card, path);
    // A look without this label is left as it is.
    if (label && label->text()) label->text()->text = text;
}

}  // namespace

void dressActionCard(Node& card, const CardKind& kind)
{
    card.setName(kind.id);
    // The fight finds the record again through Kind, so it must be the same id as the node's name.
    if (auto* use = card.get<UseActionCard>()) {
        use->Kind = kind.id;
        use->Willpower = kind.cost;
        use->Chance = kind.chance;
        use->Type = kind.type;
    }
    const CardFace face = faceOf(kind);
    setText(card, "CardName", kind.name);
    setText(card, "RealName", kind.id);
    setText(card, "Cost", face.cost);
    setText(card, "Effect", face.effect);
    setText(card, "Charged/Text", face.charged);
}

}  // namespace mh
