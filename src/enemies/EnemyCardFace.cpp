/*
 * Copies a kind's id, numbers and display name onto a card. The stats and the CardName label are
 * both optional, and a card that lacks one still gets the rest.
 */
#include "state/EnemyCardFace.h"

#include "content/EnemyKind.h"
#include "state/EnemyStats.h"
#include "scene/Node.h"

namespace mh {

void dressEnemyCard(Node& card, const EnemyKind& kind)
{
    card.setName(kind.id);
    if (auto* stats = card.get<EnemyStats>()) {
        stats->Kind = kind.id;
        // Set together, so a dressed card starts at full health.
        stats->Health = stats->MaxHealth = kind.health;
        stats->BaseXP = kind.baseXP;
        stats->FireResistance = kind.fireResistance;
        stats->WaterResistance = kind.waterResistance;
        stats->PoisonResistance = kind.poisonResistance;
        stats->WindResistance = kind.windResistance;
        stats->Boss = kind.boss;
    }
    if (Node* label = card.child("CardName"); label && label->text()) label->text()->text = kind.name;
}

}  // namespace mh
