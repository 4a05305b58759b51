/*
 * Deals the doors to the next floor onto the map panel and carries the player's choice back to the
 * fight. FightManager shows the panel and invokes SpawnDoors by name; a click on a door starts
 * GoThroughDoor, which hands that door's difficulty to FightManager, sets its turn to None and
 * hides the panel. That turn value is what makes FightManager deal the next floor, so the fallback
 * for missing door templates sets it too.
 */
#include "run/MapManagerScript.h"

#include "platform/Random.h"
#include "platform/Services.h"
#include "run/PathwayScript.h"
#include "scene/BehaviourRegistry.h"
#include "scene/SceneTree.h"
#include "scene/Templates.h"
#include "state/FightManager.h"
#include "state/SaveScript.h"
#include "state/TurnStates.h"

#include <iostream>
#include <string>

namespace mh {

MH_REGISTER_BEHAVIOUR(MapManagerScript)

namespace {

struct DoorAnchors {
    Vec2 min;
    Vec2 max;
};

// Door i of `doors` at grid cursor (x, y): two columns, left to right and top to bottom, an odd
// last door centred.
DoorAnchors doorAnchors(int doors, int i, float x, float y)
{
    // With six doors, door 3 comes at cursor (1, 1) and spans 0.5 to 0.9 across and 0.4 to 0.6 in
    // height.
    switch (doors) {
    case 6:
    case 5:
        if (doors == 5 && i == 4) return {{0.3f, 0.15f}, {0.7f, 0.35f}};
        return {{0.1f + 0.4f * x, 0.65f - 0.25f * y}, {0.5f + 0.4f * x, 0.85f - 0.25f * y}};
    case 4:
    case 3:
        if (doors == 3 && i == 2) return {{0.3f, 0.25f}, {0.7f, 0.45f}};
        return {{0.1f + 0.4f * x, 0.55f - 0.3f * y}, {0.5f + 0.4f * x, 0.75f - 0.3f * y}};
    case 2: return {{0.1f + 0.4f * x, 0.4f}, {0.5f + 0.4f * x, 0.6f}};
    default: return {{0.3f, 0.4f}, {0.7f, 0.6f}};
    }
}

// The door picture drawn, or the other one when that template is missing; empty when both are.
std::string doorTemplate(TemplateLibrary& templates, int look)
{
    const std::string wanted = "Pathways/Path" + std::to_string(look);
    if (templates.exists(wanted)) return wanted;
    // The look drawn is 1 or 2, so 3 - look names the other picture.
    const std::string other = "Pathways/Path" + std::to_string(3 - look);
    if (!templates.exists(other)) return {};
    std::cerr << "murkhollow: there is no door template \"" << wanted << "\"; the door uses \"" << other << "\"\n";
    return other;
}

}  // namespace

void MapManagerScript::fields(FieldVisitor& v) { v("FM", FM); }

void MapManagerScript::methods(MethodVisitor& v)
{
    v.method("SpawnDoors", [this](const Value& amount) { startSequence(SpawnDoors(valueAsInt(amount))); });
}

void MapManagerScript::start() { node()->setActive(false); }

void MapManagerScript::removeDoors()
{
    // Counting upwards works because a destroyed child keeps its index until the frame ends.
    for (std::size_t i = 0; i < node()->childCount(); ++i) {
        Node* child = node()->child(i);
        if (child->name() != "Background") tree().destroy(child);
    }
}

Sequence MapManagerScript::SpawnDoors(int Amount)
{
    removeDoors();
    Random& random = *services().random;
    // The upper bound is exclusive, so an Amount of 0 draws two to six doors. FightManager passes
    // 1 before a boss: at floor 18, 18 + 2 is divisible by 20, and floor 19 is the boss floor.
    const int doors = Amount == 0 ? random.range(2, 7) : Amount;
    int x = 0;
    int y = 0;
    for (int i = 0; i < doors; ++i) {
        const std::string path = doorTemplate(*services().templates, random.range(1, 3));
        if (path.empty()) {
            // Without any door the run could never go on: it goes on at this floor's difficulty.
            std::cerr << "murkhollow: there are no door templates; the next floor follows without a choice\n";
            if (FM) FM->CurrentTurn = turn::None;
            node()->setActive(false);
            co_return;
        }
        Node* door = services().templates->instantiate(path, node());
        const DoorAnchors at = doorAnchors(doors, i, static_cast<float>(x), static_cast<float>(y));
        door->rect.setAnchors(at.min, at.max);
        if (++x == 2) {
            x = 0;
            ++y;
        }
        if (Button* button = door->button()) {
            // Captured as a node reference, not the raw pointer, so GoThroughDoor can tell that
            // the door is gone and return without acting.
            NodeRef doorRef = door;
            button->onClick.addListener(door, [this, doorRef] { startSequence(GoThroughDoor(doorRef)); });
        }
    }
    SaveScript::SaveGame(&tree());
    co_await nextFrame();
}

Sequence MapManagerScript::GoThroughDoor(NodeRef Pathway)
{
    auto* door = Pathway ? Pathway->get<PathwayScript>() : nullptr;
    if (!door || !FM) co_return;
    FM->FloorDifficulty = door->Difficulty;
    FM->CurrentTurn = turn::None;
    removeDoors();
    node()->setActive(false);
    co_await nextFrame();
}

}  // namespace mh
