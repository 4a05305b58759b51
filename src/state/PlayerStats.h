#pragma once

#include "draw/Palette.h"
#include "scene/Behaviour.h"
#include "scene/Refresh.h"

#include <string>

namespace mh {

// Waiting stops adding will power here, at the most a saved run keeps of any number
// (state/StoreBounds.h): a run restored and saved again is the same save, however long it waited.
inline constexpr int kMostWaitedWillpower = 1'000'000;

// The player's numbers for the run and the HUD that shows them; also the wait action on the will
// bar and the four kinds of feedback every other behaviour uses to tell the player what happened.
class PlayerStats : public RefreshingBehaviour<PlayerStats> {
public:
    static constexpr const char* TypeName = "PlayerStats";

    int Health = 10;
    int MaxHealth = 10;
    int Shield = 1;
    int MaxShield = 4;
    int Willpower = 10;
    int MaxWillpower = 50;
    int FloorCount = -1;
    float Experience = 0;
    int Level = 1;
    std::string Crossbow = "BasicCrossbow";
    TextRef HealthText;
    TextRef WillText;
    NodeRef Settings;
    NodeRef Inventory;
    int FireResistance = 100;
    int WaterResistance = 100;
    int PoisonResistance = 100;
    int WindResistance = 100;
    int Poisoned = 0;
    int OnFire = 0;
    bool Dodging = false;
    bool Counter = false;

    void fields(FieldVisitor& v) override;
    void methods(MethodVisitor& v) override;
    void start() override;

    void OpenSettings();
    void OpenInventory();

    // Feedback, started by the caller on one of its own behaviours. They find the player node by
    // its tag, so they need no PlayerStats of their own.
    static Sequence Action(SceneTree* tree, std::string Message, Color TextColor);
    static Sequence Loot(SceneTree* tree, std::string Message, std::string Item);
    static Sequence LevelUp(SceneTree* tree);
    static Sequence DamagePlayer(SceneTree* tree);

private:
    void refresh(Refresh& r) override;
    Sequence WaitTurn();
};

// Feed colours used across the fight, from the palette; each line says its meaning in words too.
namespace feed {
inline constexpr Color White = palette::Bone;
inline constexpr Color Red = palette::Alarm;
inline constexpr Color Green = palette::Gain;
inline constexpr Color Magenta = palette::Blight;
inline constexpr Color Orange = palette::Fire;
inline constexpr Color PaleRed = palette::Alarm;
inline constexpr Color WaitBlue = palette::Will;  // the will bar's own blue
}  // namespace feed

}  // namespace mh
