/*
 * Shows an in-game advert built from ordinary nodes and times when the next may appear.
 * initialize() starts a wait on the tree's clock, isReady() checks that it has run out and that no
 * advert is up, and show() hangs the overlay under the root. Its Close button destroys the overlay
 * and starts the wait again.
 */
#include "scene/HouseAdService.h"

#include "scene/Behaviour.h"
#include "scene/SceneTree.h"

namespace mh {

// Without a tree the clock reads 0, so initializing before attach() with a delay of 3 gives
// readyAt_ = 3 on the tree's clock.
double HouseAdService::now() const { return tree_ ? tree_->time() : 0.0; }

void HouseAdService::initialize(const std::string& gameId, bool /*testMode*/)
{
    if (initialized_) return;
    initialized_ = true;
    gameId_ = gameId;
    readyAt_ = now() + readyDelay_;
}

bool HouseAdService::isReady(const std::string& /*placement*/)
{
    if (!enabled_ || !initialized_ || !isValidAdGameId(gameId_) || !tree_ || !tree_->root()) return false;
    if (tree_->root()->child("Advertisement")) return false;  // one at a time
    // Frame times add up in floating point: 30 frames of 1/60 s must count as the 0.5 s they are.
    return now() + 1e-7 >= readyAt_;
}

void HouseAdService::show(const std::string& placement)
{
    if (!isReady(placement)) return;
    Node* root = tree_->root();
    auto overlay = std::make_unique<Node>("Advertisement");
    overlay->setTag("Advertisement");
    overlay->addImage().color = Color::fromBytes(0x12, 0x0d, 0x18, 245);  // the palette's Shadow, as a veil

    auto title = std::make_unique<Node>("Text");
    title->rect.setAnchors({0.1f, 0.45f}, {0.9f, 0.7f});
    auto& text = title->addText();
    text.text = "Murkhollow\nThe descent goes on.\nThank you for playing!";
    text.color = Color::fromBytes(0xf2, 0xcc, 0x73);  // Ember
    overlay->addChild(std::move(title));

    auto close = std::make_unique<Node>("Close");
    close->rect.setAnchors({0.3f, 0.2f}, {0.7f, 0.28f});
    close->addImage().color = Color::fromBytes(0x4c, 0x40, 0x33);  // Umber
    auto& button = close->addButton();
    auto label = std::make_unique<Node>("Text");
    Text& closeText = label->addText();
    closeText.text = "Close";
    closeText.color = Color::fromBytes(0xff, 0xf2, 0xd9);  // Bone
    close->addChild(std::move(label));

    Node* overlayNode = root->addChild(std::move(overlay));
    NodeRef overlayRef = overlayNode;
    // The reference reads as none once the overlay is gone, so a later call neither destroys it
    // twice nor moves readyAt_. The service is held by plain pointer and must outlive the button.
    button.onClick.addListener(overlayRef, [this, overlayRef] {
        if (overlayRef && tree_) {
            tree_->destroy(overlayRef.get());
            readyAt_ = now() + readyDelay_;
        }
    });
    overlayNode->addChild(std::move(close));
    ++shown_;
    lastShown_ = placement;
}

}  // namespace mh
