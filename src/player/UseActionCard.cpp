#include "state/UseActionCard.h"

#include "draw/Palette.h"
#include "scene/BehaviourRegistry.h"
#include "state/AttackScript.h"
#include "state/FightManager.h"
#include "state/TurnStates.h"

namespace mh {

MH_REGISTER_BEHAVIOUR(UseActionCard)

namespace {

// The sum of the z angles from this node up to the root: how the node stands on screen.
float worldRotationZ(const Node* node)
{
    float z = 0;
    for (const Node* n = node; n; n = n->parent()) z += n->rect.rotationZ();
    return RectLayout::wrapDegrees(z);
}

}  // namespace

void UseActionCard::fields(FieldVisitor& v)
{
    v("Kind", Kind);
    v("Willpower", Willpower);
    v("Chance", Chance);
    v("TurnsHeld", TurnsHeld);
    v("SuperCharged", SuperCharged);
    v("Type", Type);
}

void UseActionCard::methods(MethodVisitor& v)
{
    v.method("SuperCharge", [this](const Value&) { SuperCharge(); });
}

void UseActionCard::start()
{
    if (Button* button = node()->button()) button->onClick.addListener(node(), [this] { Action(); });
}

void UseActionCard::Action()
{
    // card -> "ActionCards" -> "HUD" -> player node
    Node* player = node()->parent() && node()->parent()->parent() ? node()->parent()->parent()->parent() : nullptr;
    auto* fight = player ? player->get<FightManager>() : nullptr;
    auto* attack = player ? player->get<AttackScript>() : nullptr;
    if (!fight || !attack) return;
    if (fight->CurrentTurn != turn::Player) {
        ++fight->BusyTaps;
        return;
    }
    if (attack->ActiveCard == node()) attack->ActiveCard = {};
    else attack->ActiveCard = node();
}

void UseActionCard::SuperCharge()
{
    if (Button* button = node()->button()) {
        button->colors.normal = palette::Gold;
        button->colors.highlighted = palette::Gold;
        button->colors.pressed = palette::Ember;
    }
    if (Node* plain = node()->child(std::size_t{2})) plain->rect.scale = {0, 0, 1};
    if (Node* charged = node()->child(std::size_t{3})) {
        charged->rect.scale = {1, 1, 1};
        charged->rect.offsetMin = charged->rect.offsetMax = {0, 0};
    }
    SuperCharged = true;
    standChargedFaceUpright();
}

void UseActionCard::update()
{
    // The card's tilt changes after it was charged (the hand rearranged at start, or by the
    // settings): the face follows, so it stays upright on screen.
    if (SuperCharged) standChargedFaceUpright();
}

Node* UseActionCard::chargedFace() const { return node()->child(std::size_t{3}); }

// Cancels the tilt of everything above the face.
float UseActionCard::uprightAngle() const { return RectLayout::wrapDegrees(-worldRotationZ(node())); }

void UseActionCard::standChargedFaceUpright()
{
    Node* charged = chargedFace();
    if (!charged) return;
    const float upright = uprightAngle();
    Vec3 e = charged->rect.eulerAngles();
    if (e.z != upright) charged->rect.setEulerAngles({e.x, e.y, upright});
}

double UseActionCard::secondsUntilDue()
{
    const Node* charged = SuperCharged ? chargedFace() : nullptr;
    return charged && charged->rect.rotationZ() != uprightAngle() ? 0.0 : kNeverDue;
}

}  // namespace mh
