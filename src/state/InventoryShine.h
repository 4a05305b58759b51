#pragma once

namespace mh {

class Node;

// The pulse of the HUD's inventory button when something was put into the inventory; started on
// the button's own CardMouseOver so it does not end with the caller.
void shineInventoryButton(Node* player);

}  // namespace mh
