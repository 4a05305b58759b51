#pragma once

#include "scene/Behaviour.h"

namespace mh {

// The settings panel: the hand tiled in a row or fanned, and the easy mode. Both choices live in
// the preferences store; the arrangement is applied to the player's HUD.
class SettingsManager : public BehaviourOf<SettingsManager> {
public:
    static constexpr const char* TypeName = "SettingsManager";

    void start() override;

    // Bound to the "TiledCards" toggle with its new value.
    void ReArrangeCards(bool On);
    // Bound to the "EasyMode" toggle with its new value.
    void BabyMode(bool On);
    // Bound to "Close".
    void Close();

private:
    Node& hud() const;
    // The cards in a row, neighbours `step` apart in fractions of the "ActionCards" rect.
    void applyTiled(float step) const;
    void applyFanned() const;
};

}  // namespace mh
