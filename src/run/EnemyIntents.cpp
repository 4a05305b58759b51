/*
 * Hangs a badge on each enemy card in the fight's row and keeps its icon and percentage in step
 * with the card's odds. The update adds missing badges, then refresh fills them from a per-card
 * cache, which goes back to describeMoves only when the card's kind, health or ultimate flag or
 * the floor's strength has changed. FightManager must sit on the same node for the row to be
 * found, and PlayerStats for the moves to be worked out.
 */
#include "run/EnemyIntents.h"

#include "content/KindLibrary.h"
#include "content/MoveIcons.h"
#include "draw/Palette.h"
#include "enemies/EnemyMoves.h"
#include "platform/Services.h"
#include "scene/BehaviourRegistry.h"
#include "scene/SceneTree.h"
#include "state/EnemyStats.h"
#include "state/FightManager.h"
#include "state/PlayerStats.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace mh {

MH_REGISTER_BEHAVIOUR(EnemyIntents)

namespace {

// Doubles as the mark that a card already has its badge: update adds one only where no child of
// this name exists, so a card is not given a second.
constexpr const char* kBadge = "Intent";

// The badge over the foot of the card's picture: a plate, the icon at its left, the chance beside it.
void addBadge(Node& card)
{
    Node* badge = card.addChild(std::make_unique<Node>(kBadge));
    badge->rect.setAnchors({0.15f, 0.3f}, {0.85f, 0.44f});
    badge->addImage().sprite = "UI/Badge";
    badge->image()->raycastTarget = false;
    Node* icon = badge->addChild(std::make_unique<Node>("Icon"));
    icon->rect.setAnchors({0.06f, 0.12f}, {0.38f, 0.88f});
    icon->addImage().sprite = "Icons/Attack";
    icon->image()->raycastTarget = false;
    Node* chance = badge->addChild(std::make_unique<Node>("Chance"));
    chance->rect.setAnchors({0.4f, 0}, {0.98f, 1});
    Text& text = chance->addText();
    text.fontSize = 22;
    text.bold = true;
    text.color = palette::Bone;  // on the badge's dark plate
}

bool isEnemy(const Node& n) { return n.get<EnemyStats>() && !n.destroyRequested(); }

}  // namespace

Node* EnemyIntents::row() const
{
    const auto* fight = node()->get<FightManager>();
    return fight && fight->Enemies ? fight->Enemies.get() : nullptr;
}

void EnemyIntents::update()
{
    // Badges are added before the base update because refresh passes over a card that has none.
    if (Node* enemies = row())
        for (std::size_t i = 0; i < enemies->childCount(); ++i)
            if (Node* card = enemies->child(i); isEnemy(*card) && !card->child(kBadge)) addBadge(*card);
    RefreshingBehaviour::update();
}

double EnemyIntents::secondsUntilDue()
{
    // A card without a badge makes the update due at once; refresh skips such a card, so it could
    // not report the need itself.
    if (Node* enemies = row())
        for (std::size_t i = 0; i < enemies->childCount(); ++i)
            if (Node* card = enemies->child(i); isEnemy(*card) && !card->child(kBadge)) return 0;
    return RefreshingBehaviour::secondsUntilDue();
}

// The returned reference points into known_, which a later call may grow or shrink, so it must be
// used before asking for another card.
const EnemyIntents::Known& EnemyIntents::oddsOf(Node& card)
{
    const EnemyStats& self = *card.get<EnemyStats>();
    const auto* fight = node()->get<FightManager>();
    const float strength = fight ? fight->Strength : 1.0f;
    std::erase_if(known_, [](const Known& k) { return !k.card; });
    auto it = std::find_if(known_.begin(), known_.end(), [&](const Known& k) { return k.card == &card; });
    if (it == known_.end()) {
        // The strength of -1 keeps a new entry from matching a card at an ordinary positive
        // strength, so its icon and chance are worked out on first sight.
        known_.push_back(Known{&card, {}, 0, false, -1, {}, {}});
        it = std::prev(known_.end());
    }
    Known& k = *it;
    if (k.kind == self.Kind && k.health == self.Health && k.ultimate == self.Ultimate && k.strength == strength)
        return k;
    k.kind = self.Kind;
    k.health = self.Health;
    k.ultimate = self.Ultimate;
    k.strength = strength;
    const KindLibrary* kinds = services().kinds;
    const EnemyKind* kind = kinds ? kinds->enemy(self.Kind) : nullptr;
    const auto* player = node()->get<PlayerStats>();
    const auto moves = kind && player ? describeMoves(*kind, self, strength, *player) : std::vector<MoveOdds>{};
    // The likeliest move, the first of equals; a kind that never acts only waits.
    const auto best = std::max_element(moves.begin(), moves.end(),
                                       [](const MoveOdds& a, const MoveOdds& b) { return a.chance < b.chance; });
    k.icon = best == moves.end() ? std::string_view("Icons/Wait") : moveIcon(best->move);
    const double chance = best == moves.end() ? 1.0 : best->chance;
    // Rounded rather than cut off: 0.29 * 100 falls just below 29 in floating point and would
    // otherwise show as "28%".
    k.chance = std::to_string(static_cast<int>(std::lround(chance * 100))) + "%";
    return k;
}

void EnemyIntents::refresh(Refresh& r)
{
    Node* enemies = row();
    for (std::size_t i = 0; enemies && i < enemies->childCount(); ++i) {
        Node* card = enemies->child(i);
        if (!isEnemy(*card)) continue;
        Node* badge = card->child(kBadge);
        Node* icon = badge ? badge->child("Icon") : nullptr;
        Node* chance = badge ? badge->child("Chance") : nullptr;
        if (!icon || !icon->image() || !chance || !chance->text()) continue;
        const Known& k = oddsOf(*card);
        r.set(icon->image()->sprite, k.icon);
        r.set(chance->text()->text, k.chance);
    }
}

}  // namespace mh
