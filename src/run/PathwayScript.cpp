#include "run/PathwayScript.h"

#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "scene/BehaviourRegistry.h"
#include "scene/SceneTree.h"
#include "state/PlayerStats.h"
#include "state/StoreKeys.h"

#include <cmath>

namespace mh {

MH_REGISTER_BEHAVIOUR(PathwayScript)

namespace {

std::string difficultyLabel(float d)
{
    // Each limit belongs to the next name: 1.25 is already "Hard", and the cap of 3.0 gives
    // "Ungodly".
    if (d < 1.0f) return "Easy";
    if (d < 1.25f) return "Normal";
    if (d < 1.5f) return "Hard";
    if (d < 1.75f) return "Very Hard";
    if (d < 2.0f) return "Extreme";
    if (d < 2.5f) return "Insane";
    if (d < 3.0f) return "Suicide";
    return "Ungodly";
}

void showLabel(Node* door, const char* child, const std::string& text)
{
    Node* label = door->child(child);
    if (label && label->text()) label->text()->text = text;
}

// The floor's strength in hundredths, as the enemies will meet it (easy mode included).
std::string strengthText(float strength)
{
    const int hundredths = static_cast<int>(std::lround(strength * 100.0f));
    // The padding keeps 1.05 from reading as 1.5: 105 splits into 1 and 5, shown as "1.05".
    const int rest = hundredths % 100;
    return std::to_string(hundredths / 100) + "." + (rest < 10 ? "0" : "") + std::to_string(rest);
}

}  // namespace

void PathwayScript::fields(FieldVisitor& v)
{
    v("Difficulty", Difficulty);
    v("CL", CL);
}

void PathwayScript::start()
{
    Node* player = tree().findWithTag("Player");
    const auto* stats = player ? player->get<PlayerStats>() : nullptr;
    if (!stats) return;

    // Background and this door alone: the way to the boss.
    if (node()->parent() && node()->parent()->childCount() < 3) {
        Difficulty = 1.0f;
        showLabel(node(), "Difficulty", "Boss Door");
        showLabel(node(), "Meaning", "The boss waits beyond");
        return;
    }

    const int a = (stats->Level - 1) / 5 * 100;
    const float r = services().random->range(static_cast<float>(a) / 3.0f + 75.0f, static_cast<float>(a) + 100.0f);
    Difficulty = std::floor(r) / 100.0f;
    if (Difficulty > 3.0f) Difficulty = 3.0f;
    CL = difficultyLabel(Difficulty);
    showLabel(node(), "Difficulty", "Difficulty: " + CL);
    const float strength = services().prefs->getFloat(storekeys::EasyModeFactor) * Difficulty;
    // Coins, bolts and experience grow with the floor's difficulty: only a door above a plain
    // floor's pays more, whatever easy mode does to the enemies' strength.
    showLabel(node(), "Meaning", "Strength " + strengthText(strength) + (Difficulty > 1.0f ? "\nmore loot, XP" : ""));
}

}  // namespace mh
