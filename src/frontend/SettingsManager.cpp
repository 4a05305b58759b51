#include "frontend/SettingsManager.h"

#include "platform/Preferences.h"
#include "platform/Services.h"
#include "scene/BehaviourRegistry.h"
#include "scene/SceneTree.h"
#include "state/StoreKeys.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace mh {

MH_REGISTER_BEHAVIOUR(SettingsManager)

namespace {
constexpr float kEasy = 0.75f;
constexpr float kNormal = 1.0f;
// The step of the tiled row at the start of a game scene; switching the toggle on spreads it to 0.4.
constexpr float kStartStep = 0.2f;
constexpr float kToggledStep = 0.4f;

Toggle& toggleOf(Node& node)
{
    if (!node.toggle()) throw std::runtime_error("node '" + node.path() + "' has no toggle");
    return *node.toggle();
}

Preferences& prefsOf(const Services& services)
{
    if (!services.prefs) throw std::runtime_error("SettingsManager needs a preferences store");
    return *services.prefs;
}

// The card slots in order. A card replaced this frame stays a child until the frame ends; counting
// it would push the new hand one slot apart (a new run deals its hand just before this starts).
std::vector<Node*> liveSlots(Node& hud)
{
    Node& cards = requireChild(hud, "ActionCards");
    std::vector<Node*> slots;
    slots.reserve(cards.childCount());
    for (std::size_t i = 0; i < cards.childCount(); ++i)
        if (!cards.child(i)->destroyRequested()) slots.push_back(cards.child(i));
    return slots;
}

// Sizes "ActionCards" so that the cards as they are now placed in it fill the HUD's child `area`
// (an empty node, "TiledHand" or "FannedHand"): the step of the row changes how far the slots
// reach, and the hand still fills the same width of the screen. A HUD without it keeps its rect.
void fitHandTo(Node& hud, const std::vector<Node*>& slots, const char* area)
{
    const Node* place = hud.child(area);
    if (!place || slots.empty()) return;
    Vec2 lo = slots[0]->rect.anchorMin, hi = slots[0]->rect.anchorMax;
    for (const Node* slot : slots) {
        lo = {std::min(lo.x, slot->rect.anchorMin.x), std::min(lo.y, slot->rect.anchorMin.y)};
        hi = {std::max(hi.x, slot->rect.anchorMax.x), std::max(hi.y, slot->rect.anchorMax.y)};
    }
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    const Vec2 want0 = place->rect.anchorMin, want1 = place->rect.anchorMax;
    const Vec2 size{(want1.x - want0.x) / (hi.x - lo.x), (want1.y - want0.y) / (hi.y - lo.y)};
    const Vec2 min{want0.x - lo.x * size.x, want0.y - lo.y * size.y};
    Node& cards = requireChild(hud, "ActionCards");
    cards.rect.setAnchors(min, {min.x + size.x, min.y + size.y});
    cards.rect.offsetMin = cards.rect.offsetMax = {0, 0};
}

// Inventory button and crossbow, which a HUD may lack.
void placeButtons(Node& hud, Vec2 inventoryMin, Vec2 inventoryMax, Vec2 crossbowMin, Vec2 crossbowMax)
{
    if (Node* inventory = hud.child("OpenInventory")) inventory->rect.setAnchors(inventoryMin, inventoryMax);
    if (Node* crossbow = hud.child("Crossbow")) crossbow->rect.setAnchors(crossbowMin, crossbowMax);
}
}  // namespace

void SettingsManager::start()
{
    Preferences& prefs = prefsOf(services());
    Node& options = requireChild(*node(), "Options");
    Toggle& tiled = toggleOf(requireChild(options, "TiledCards"));
    Toggle& easy = toggleOf(requireChild(options, "EasyMode"));
    Node& close = requireChild(options, "Close");
    if (!close.button()) throw std::runtime_error("node '" + close.path() + "' has no button");

    if (!prefs.hasKey(storekeys::SpacedAttackHand)) prefs.setInt(storekeys::SpacedAttackHand, 1);
    // A fanned choice is shown by the scene's own arrangement; only the tiled one is applied.
    if (prefs.getInt(storekeys::SpacedAttackHand) == 1) {
        tiled.setIsOn(true);
        applyTiled(kStartStep);
    }
    if (prefs.getFloat(storekeys::EasyModeFactor) < 1) {
        easy.setIsOn(true);
    } else {
        prefs.setFloat(storekeys::EasyModeFactor, kNormal);  // brings any larger factor back to 1
    }

    // Bound only now, so the switches above store and rearrange nothing.
    tiled.onValueChanged.addListener(node(), [this](bool on) { ReArrangeCards(on); });
    easy.onValueChanged.addListener(node(), [this](bool on) { BabyMode(on); });
    close.button()->onClick.addListener(node(), [this] { Close(); });
    node()->setActive(false);
}

void SettingsManager::ReArrangeCards(bool On)
{
    prefsOf(services()).setInt(storekeys::SpacedAttackHand, On ? 1 : 0);
    if (On) {
        applyTiled(kToggledStep);
    } else {
        applyFanned();
    }
}

void SettingsManager::BabyMode(bool On)
{
    prefsOf(services()).setFloat(storekeys::EasyModeFactor, On ? kEasy : kNormal);
}

void SettingsManager::Close() { node()->setActive(false); }

Node& SettingsManager::hud() const
{
    Node* player = tree().findWithTag("Player");
    if (!player) throw std::runtime_error("SettingsManager: no node tagged 'Player' in this scene");
    return requireChild(*player, "HUD");
}

void SettingsManager::applyTiled(float step) const
{
    Node& h = hud();
    placeButtons(h, {0.16f, 0.3f}, {0.48f, 1.5f}, {0.52f, 0.3f}, {0.84f, 1.5f});
    std::vector<Node*> slots = liveSlots(h);
    // Side by side, a little apart: every face shows whole (name, cost, effect and picture).
    for (std::size_t k = 0; k < slots.size(); ++k) {
        const float x = step * static_cast<float>(k);
        slots[k]->rect.setAnchors({x - 0.5f, 5.5f}, {x - 0.5f + step * 0.96f, 13.0f});
        slots[k]->rect.setEulerAngles({0, 0, 0});
    }
    fitHandTo(h, slots, "TiledHand");
}

void SettingsManager::applyFanned() const
{
    Node& h = hud();
    placeButtons(h, {0.01f, 2.0f}, {0.2f, 3.0f}, {0.8f, 2.0f}, {0.99f, 3.0f});
    std::vector<Node*> slots = liveSlots(h);
    for (std::size_t k = 0; k < slots.size(); ++k) {
        const float x = 0.15f * static_cast<float>(k);
        slots[k]->rect.setAnchors({x, 0.5f}, {x + 0.4f, 8.0f});
        slots[k]->rect.setEulerAngles({0, 0, 10.0f - 5.0f * static_cast<float>(k)});
    }
    fitHandTo(h, slots, "FannedHand");
}

}  // namespace mh
