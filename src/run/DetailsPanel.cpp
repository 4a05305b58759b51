/*
 * Builds a text summary of an enemy or a hand card and shows it in a panel that stays hidden
 * otherwise. showDetails searches the tree for the panel and passes the subject to ShowFor, which
 * picks the enemy or the card text by the behaviour the subject carries. The text is composed once
 * per call, so later changes to the subject appear only when ShowFor runs again.
 */
#include "run/DetailsPanel.h"

#include "content/CardFace.h"
#include "content/KindLibrary.h"
#include "enemies/EnemyMoves.h"
#include "platform/NumberText.h"
#include "platform/Services.h"
#include "state/FightManager.h"
#include "state/PlayerStats.h"
#include "state/UseActionCard.h"
#include "scene/BehaviourRegistry.h"
#include "state/AttackScript.h"
#include "state/EnemyStats.h"

#include <algorithm>
#include <cmath>

namespace mh {

MH_REGISTER_BEHAVIOUR(DetailsPanel)

namespace {

// Feeds only the wording and the countdown here; whether a card counts as charged is read from its
// SuperCharged flag.
constexpr int kSuperchargeTurns = 7;

std::string labelOf(const Node& node, const char* child)
{
    const Node* label = node.child(child);
    return label && label->text() ? label->text()->text : std::string();
}

// Each chance is rounded on its own, so a list need not add up to 100: three moves at one third
// each read 33%.
std::string percent(double chance) { return std::to_string(static_cast<int>(std::lround(chance * 100))) + "%"; }

// Depth first, the node itself before its children. Active state is not checked, which matters
// because the panel is inactive whenever it is closed.
Node* findPanel(Node& node)
{
    if (node.behaviourByType(DetailsPanel::TypeName)) return &node;
    for (std::size_t i = 0; i < node.childCount(); ++i)
        if (Node* found = findPanel(*node.child(i))) return found;
    return nullptr;
}

}  // namespace

bool showDetails(Node& root, Node* subject)
{
    Node* panel = findPanel(root);
    auto* details = panel ? panel->get<DetailsPanel>() : nullptr;
    return details && details->ShowFor(subject);
}

void DetailsPanel::fields(FieldVisitor& v)
{
    v("Player", Player);
    v("Title", Title);
    v("Body", Body);
    v("Subject", Subject);
}

void DetailsPanel::methods(MethodVisitor& v)
{
    v.method("Close", [this](const Value&) { Close(); });
}

void DetailsPanel::start()
{
    if (Button* button = node()->button()) button->onClick.addListener(node(), [this] { Close(); });
    if (Node* close = node()->child("Close"); close && close->button())
        close->button()->onClick.addListener(node(), [this] { Close(); });
    node()->setActive(false);
}

// The body is composed before any member changes, so a refused subject returns false and leaves an
// open panel as it was. Enemies and cards both take their title from a "CardName" child, and a
// missing label gives an empty title.
bool DetailsPanel::ShowFor(Node* subject)
{
    if (!subject || !Player) return false;
    std::string body;
    if (subject->get<EnemyStats>()) body = enemyDetails(*subject);
    else if (subject->get<UseActionCard>()) body = cardDetails(*subject);
    else return false;
    Subject = subject;
    if (Text* title = Title.get()) title->text = labelOf(*subject, "CardName");
    if (Text* text = Body.get()) text->text = std::move(body);
    node()->setActive(true);
    return true;
}

void DetailsPanel::Close()
{
    Subject = {};
    node()->setActive(false);
}

// Needs a set Player and an EnemyStats on the node, both used unchecked; ShowFor tests for them
// first. Without a FightManager the strength falls back to 1.
std::string DetailsPanel::enemyDetails(Node& enemy) const
{
    const EnemyStats& self = *enemy.get<EnemyStats>();
    const auto* fight = Player->get<FightManager>();
    const auto* player = Player->get<PlayerStats>();
    const float strength = fight ? fight->Strength : 1.0f;
    const EnemyKind* kind = services().kinds ? services().kinds->enemy(self.Kind) : nullptr;

    std::string text = std::to_string(self.Health) + "/" + std::to_string(self.MaxHealth) + " HP\n";
    const auto moves = player && kind ? describeMoves(*kind, self, strength, *player) : std::vector<MoveOdds>{};
    if (moves.empty()) {
        text += "It only waits: it never attacks.\n";
    } else {
        text += "Its next move, at this floor's strength:\n";
        for (const MoveOdds& move : moves) text += move.name + " (" + percent(move.chance) + "): " + move.effect + "\n";
    }
    if (kind && kind->feedsOnPoison) text += "Poison only feeds him: he turns it into health.\n";
    if (!self.HasTurn) text += "It skips its next move.\n";
    if (self.OnFire > 0) text += "On fire: " + counted(self.OnFire, "turn", "turns") + " left\n";
    if (self.Poisoned > 0) text += "Poisoned: " + counted(self.Poisoned, "turn", "turns") + " left\n";
    text += "Resistances (100 is even, more takes less): fire " + std::to_string(self.FireResistance) + ", poison " +
            std::to_string(self.PoisonResistance) + ", wind " + std::to_string(self.WindResistance);
    return text;
}

// Needs a UseActionCard on the node, which ShowFor has checked. Cost and turns held come from the
// card itself, the normal and supercharged figures from its kind's record; without a record those
// two lines are left out.
std::string DetailsPanel::cardDetails(Node& card) const
{
    const UseActionCard& use = *card.get<UseActionCard>();
    const CardKind* kind = services().kinds ? services().kinds->card(use.Kind) : nullptr;
    const CardFigures figures = kind ? figuresOf(*kind) : CardFigures{};
    // The card's face breaks its text into short lines; here it reads as one.
    std::string face = labelOf(card, "Effect");
    std::replace(face.begin(), face.end(), '\n', ' ');
    std::string text = face + "\nCosts " + std::to_string(use.Willpower) + " will power\n";
    if (!figures.normal.empty()) {
        text += "Normal: " + figures.normal + "\n";
        text += "Supercharged (SC): " + figures.supercharged + "\n";
    }
    text += "\"SC\" is the supercharged figure: after " + std::to_string(kSuperchargeTurns) +
            " turns in the hand a card goes gold and plays it.\n";
    if (use.SuperCharged) {
        text += "Held " + counted(use.TurnsHeld, "turn", "turns") + ": supercharged";
    } else {
        // Held 3 turns gives 7 - 3 = 4 more. The floor of 1 keeps a card that has reached 7 turns
        // but is not yet flagged from reading "in 0 more" or a negative count.
        const int left = std::max(1, kSuperchargeTurns - use.TurnsHeld);
        text += "Held " + counted(use.TurnsHeld, "turn", "turns") + ": supercharged in " + std::to_string(left) + " more";
    }
    return text;
}

}  // namespace mh
