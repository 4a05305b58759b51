/*
 * Invokes ShineStart on the player's inventory button by name; does nothing if player, button or
 * behaviour is missing.
 */
#include "state/InventoryShine.h"

#include "scene/Behaviour.h"
#include "scene/Node.h"

namespace mh {

void shineInventoryButton(Node* player)
{
    Node* button = player ? findPath(player, "HUD/OpenInventory") : nullptr;
    if (Behaviour* pulse = button ? button->behaviourByType("CardMouseOver") : nullptr) pulse->invoke("ShineStart", 1);
}

}  // namespace mh
