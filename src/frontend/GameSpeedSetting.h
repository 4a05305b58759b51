#pragma once

#include "scene/Behaviour.h"

namespace mh {

class Preferences;
class SceneTree;

// The stored game speed, 1 to 3; a missing or broken value reads as 1.
int storedGameSpeed(const Preferences& prefs);
// Sets the tree's clock from the stored speed where the game's own play follows the setting; runs
// of scripts, tests and simulations keep the speed they were started with.
void applyGameSpeed(SceneTree& tree);

// The settings' game-speed button: each tap goes 1x, 2x, 3x and round again, and stores the choice.
// The speed shortens every timed wait of the game (enemy turns, the feed, fades, the floor deal).
class GameSpeedSetting : public BehaviourOf<GameSpeedSetting> {
public:
    static constexpr const char* TypeName = "GameSpeedSetting";

    TextRef Label;

    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;
    void start() override;

    void NextSpeed();

private:
    void show();
};

}  // namespace mh
