/*
 * Unlocks one crossbow by setting its stored flag from 0 to 1. Candidates are the children of the
 * inventory's crossbow page, whose node names double as preference keys, so renaming a node would
 * lose its ownership. The counter is lowered before the candidates are gathered into the fight's
 * shared Choices list.
 */
#include "run/CrossbowAward.h"

#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "scene/SceneTree.h"
#include "state/FightManager.h"
#include "state/InventoryManager.h"
#include "state/InventoryShine.h"
#include "state/PlayerStats.h"
#include "state/StoreKeys.h"

namespace mh {

namespace {

Node* crossbowPage(FightManager& fight)
{
    PlayerStats* player = fight.PStats.get();
    auto* inventory = player && player->Inventory ? player->Inventory->get<InventoryManager>() : nullptr;
    return inventory ? inventory->Crossbows.get() : nullptr;
}

}  // namespace

void awardCrossbow(FightManager& fight)
{
    Preferences& prefs = *fight.services().prefs;
    fight.startSequence(fight.ShowAdWhenReady("StartAdvertisement"));

    // Exactly 25 comes off, so a counter that stood higher keeps the rest toward the next award.
    fight.Choices.clear();
    prefs.setInt(storekeys::CrossbowCounter, prefs.getInt(storekeys::CrossbowCounter) - 25);

    if (Node* page = crossbowPage(fight)) {
        for (std::size_t i = 0; i < page->childCount(); ++i) {
            Node* crossbow = page->child(i);
            if (crossbow->name() != "Exit" && prefs.getInt(crossbow->name()) == 0) fight.Choices.push_back(crossbow);
        }
    }
    // With no page or nothing left to unlock, the 25 is still spent: a counter of 27 stays at 2.
    if (fight.Choices.empty()) return;

    const bool several = fight.Choices.size() >= 2;
    // A single candidate is taken at index 0 without using a random draw.
    const int pick = several ? fight.services().random->range(0, static_cast<int>(fight.Choices.size())) : 0;
    prefs.setInt(fight.Choices[static_cast<std::size_t>(pick)]->name(), 1);
    shineInventoryButton(fight.node());
    if (several) fight.startSequence(PlayerStats::Loot(&fight.tree(), "New Crossbow Awarded!", "Important"));
}

}  // namespace mh
