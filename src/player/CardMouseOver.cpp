/*
 * Shows the state of a card or the crossbow through its tint and its size. refresh picks the
 * colours from the AttackScript found above the node, while StartBulge and ShineStart animate the
 * scale when called directly or by name. The scale is changed by adding, so a bulge of 1 needs a
 * later one of -1 to bring the node back to its size.
 */
#include "player/CardMouseOver.h"

#include "draw/Palette.h"
#include "player/HandOrder.h"
#include "scene/BehaviourRegistry.h"
#include "state/AttackScript.h"

#include <stdexcept>

namespace mh {

MH_REGISTER_BEHAVIOUR(CardMouseOver)

namespace {
constexpr Color kSelectedTint = palette::Hover;
constexpr Color kPlainTint = palette::Plain;
// A crossbow with no shot left this turn: its face greyed and its bow faint, before any tap.
constexpr Color kSpentTint = palette::Press;
constexpr Color kSpentBow = palette::withAlpha(palette::Plain, 0.3f);
constexpr Color kFlashRed = palette::Alarm;
constexpr Color kWillBlue = palette::Will;

// Null when the tree ends before that many levels.
Node* ancestor(Node* n, int levels)
{
    for (int i = 0; i < levels && n; ++i) n = n->parent();
    return n;
}
}  // namespace

void CardMouseOver::fields(FieldVisitor& visitor) { visitor("AttackScriptDependent", AttackScriptDependent); }

void CardMouseOver::methods(MethodVisitor& visitor)
{
    visitor.method("Bulge", [this](const Value& v) { Bulge(valueAsInt(v)); });
    visitor.method("Shine", [this](const Value& v) { Shine(valueAsInt(v)); });
    visitor.method("StartBulge", [this](const Value& v) { startSequence(StartBulge(valueAsInt(v))); });
    visitor.method("ShineStart", [this](const Value& v) { startSequence(ShineStart(valueAsInt(v))); });
}

void CardMouseOver::Bulge(int Negative) { startSequence(StartBulge(Negative)); }
void CardMouseOver::Shine(int Negative) { startSequence(ShineStart(Negative)); }

void CardMouseOver::refresh(Refresh& r)
{
    if (!AttackScriptDependent) return;
    AttackScript* attack = nullptr;
    // The crossbow sits two levels below the player node, an action card three.
    if (Node* up = ancestor(node(), 2); up && up->get<AttackScript>()) {
        attack = up->get<AttackScript>();
    } else if (Node* up3 = ancestor(node(), 3); up3 && up3->get<AttackScript>()) {
        attack = up3->get<AttackScript>();
    }
    const bool active = attack && attack->ActiveCard == node();
    const bool spent = attack && node()->name() == "Crossbow" && !attack->crossbowReady();
    // Selected wins over spent, so a chosen crossbow keeps its highlight.
    if (Image* image = node()->image()) r.set(image->color, active ? kSelectedTint : spent ? kSpentTint : kPlainTint);
    if (Node* bow = node()->name() == "Crossbow" ? node()->child("Bow") : nullptr; bow && bow->image())
        r.set(bow->image()->color, spent ? kSpentBow : kPlainTint);
}

void CardMouseOver::grow(float amount) const
{
    node()->rect.scale.x += amount;
    node()->rect.scale.y += amount;
}

void CardMouseOver::colourWillText(Color colour) const
{
    Node& label = requireChild(*node(), "WillText");
    if (!label.text()) throw std::runtime_error("node '" + label.path() + "' has no text label");
    label.text()->color = colour;
}

// The sign picks the movement: 1 grows, -1 shrinks, and 0 swells and shrinks once as a warning. An
// action card goes from 1 to 1.2 in five steps of 0.04; the crossbow adds five of 0.02 before that
// and reaches 1.3.
Sequence CardMouseOver::StartBulge(int Negative)
{
    const auto n = static_cast<float>(Negative);
    if (node()->name() == "Crossbow") {
        for (int step = 0; step < 5; ++step) {
            grow(0.02f * n);
            co_await seconds(0.01);
        }
    }
    if (node()->parent() && node()->parent()->name() == "ActionCards") {
        co_await seconds(0.01);
        if (Negative == -1) {
            // Back to its place in the hand; a card for which handSlotOf finds no slot stays where
            // it is.
            if (auto slot = handSlotOf(*node())) node()->setSiblingIndex(*slot);
        } else if (Negative == 1) {
            // The last sibling is drawn in front, so the grown card is not covered by its
            // neighbours.
            node()->setSiblingIndex(node()->parent()->childCount() - 1);
        }
    }
    if (Negative != 0) {
        for (int step = 0; step < 5; ++step) {
            grow(0.04f * n);
            co_await seconds(0.01);
        }
        co_return;
    }
    // Only 0 gets here, and the node then needs a WillText label, or colourWillText throws.
    for (int step = 0; step < 5; ++step) {
        grow(0.04f);
        colourWillText(kFlashRed);
        co_await seconds(0.01);
    }
    co_await seconds(0.2);
    for (int step = 0; step < 5; ++step) {
        grow(-0.04f);
        colourWillText(kWillBlue);
        co_await seconds(0.01);
    }
}

Sequence CardMouseOver::ShineStart(int Negative)
{
    startSequence(StartBulge(Negative));
    co_await seconds(0.1);
    // Undoes the first bulge. If the two overlap, their steps still cancel out, since both only
    // add to the scale.
    startSequence(StartBulge(-Negative));
}

}  // namespace mh
