#include "player/AttackScript.h"

#include "enemies/EnemyStats.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "player/HandOrder.h"
#include "player/PlayerStats.h"
#include "player/SelectedCard.h"
#include "player/UseActionCard.h"
#include "run/FightManager.h"
#include "run/Resistance.h"
#include "scene/BehaviourRegistry.h"
#include "scene/SceneTree.h"
#include "scene/Templates.h"

#include <cmath>
#include <iostream>

namespace mh {

MH_REGISTER_BEHAVIOUR(AttackScript)

namespace {

std::string cardName(const Node* card)
{
    Node* name = card ? card->child("CardName") : nullptr;
    return name && name->text() ? name->text()->text : std::string();
}

// The figures of the cards, normal and supercharged; resolution and the card details share them.
struct CardRoll {
    int from, to;
};
constexpr CardRoll kWhirlwind{1, 3}, kWhirlwindSC{2, 5};
constexpr CardRoll kHeal{1, 5}, kHealSC{3, 7};
constexpr CardRoll kBash{1, 2}, kBashSC{1, 5};
constexpr CardRoll kSlash{1, 3}, kSlashSC{2, 4};
constexpr CardRoll kDotDamage{0, 2}, kDotDamageSC{1, 3};
constexpr CardRoll kDotTurns{1, 2}, kDotTurnsSC{2, 4};
constexpr int kShield = 1, kShieldSC = 2;

std::string span(CardRoll r) { return std::to_string(r.from) + "-" + std::to_string(r.to); }

}  // namespace

CardFigures AttackScript::figuresOf(const std::string& name)
{
    if (name == "Defend")
        return {"+" + std::to_string(kShield) + " shield", "+" + std::to_string(kShieldSC) + " shield"};
    if (name == "Whirlwind") return {span(kWhirlwind) + " damage to every enemy", span(kWhirlwindSC)};
    if (name == "Heal") return {"heals " + span(kHeal) + " HP", span(kHealSC)};
    if (name == "Bash") return {span(kBash) + " damage", span(kBashSC)};
    if (name == "Slash") return {span(kSlash) + " damage", span(kSlashSC)};
    const char* status = name == "Fireball" ? " turns of fire" : name == "Poison Stab" ? " turns of poison" : nullptr;
    if (status)
        return {span(kDotDamage) + " damage and " + span(kDotTurns) + status,
                span(kDotDamageSC) + " damage and " + span(kDotTurnsSC) + status};
    return {};
}

void AttackScript::fields(FieldVisitor& v)
{
    v("ActiveCard", ActiveCard);
    v("Target", Target);
    v("CardInv", CardInv);
    v("Bolts", Bolts);
    v("MaxBolts", MaxBolts);
    v("BoltsShoot", BoltsShoot);
}

void AttackScript::methods(MethodVisitor& v)
{
    v.method("SelectCrossbow", [this](const Value&) { SelectCrossbow(); });
}

void AttackScript::start()
{
    if (Node* crossbow = findPath(node(), "HUD/Crossbow"); crossbow && crossbow->button())
        crossbow->button()->onClick.addListener(node(), [this] { SelectCrossbow(); });
}

// The steps of CheckThrough that act: a card short of will power is dropped, a crossbow with an
// enemy shoots, a card that applies is played.
bool AttackScript::resolutionActs() const
{
    const auto* fight = node()->get<FightManager>();
    const auto* stats = node()->get<PlayerStats>();
    const Node* card = ActiveCard.get();
    if (!fight || !stats || fight->CurrentTurn != "Player" || !card) return false;
    const auto* use = card->get<UseActionCard>();
    if (use && stats->Willpower < use->Willpower) return true;
    if (card->name() == "Crossbow" && BoltsShoot > 0 && Target) return true;
    return use && cardApplies(card);
}

void AttackScript::update()
{
    if (resolutionActs()) startSequence(CheckThrough());
}

void AttackScript::SelectCrossbow()
{
    bool crossbowActive = ActiveCard && ActiveCard->name() == "Crossbow";
    if (crossbowReady() && !crossbowActive) ActiveCard = findPath(node(), "HUD/Crossbow");
    else if (crossbowActive) ActiveCard = {};
}

std::string AttackScript::drawCardName()
{
    Choices.clear();
    TemplateLibrary& templates = *services().templates;
    for (std::size_t i = 0; CardInv && i < CardInv->childCount(); ++i) {
        auto* slot = CardInv->child(i)->get<SelectedCard>();
        if (!slot || slot->Selected.empty()) continue;
        // The template itself is read: drawing a name needs no copy of the card.
        const Node* card = templates.find("Cards/Actions/" + slot->Selected);
        if (!card) {
            std::cerr << "murkhollow: card inventory slot '" << CardInv->child(i)->path() << "' names \""
                      << slot->Selected << "\", which has no card template; it is left out of the draw\n";
            continue;
        }
        const auto* use = card->get<UseActionCard>();
        for (int n = 0; use && n < use->Chance; ++n) Choices.push_back(card->name());
    }
    if (Choices.empty()) return {};
    return Choices[static_cast<std::size_t>(services().random->range(0, static_cast<int>(Choices.size())))];
}

Node* AttackScript::NewCard(std::string Card, Node* Replacement)
{
    if (!Replacement || !Replacement->parent()) return nullptr;
    if (Card == "None") {
        Card = drawCardName();
        if (Card.empty()) {
            std::cerr << "murkhollow: the card inventory offers no card to draw; slot '" << Replacement->path()
                      << "' keeps its card\n";
            return nullptr;
        }
    }
    const Node* pattern = services().templates->find("Cards/Actions/" + Card);
    if (!pattern) {
        std::cerr << "murkhollow: there is no action card \"" << Card << "\"; slot '" << Replacement->path()
                  << "' keeps its card\n";
        return nullptr;
    }
    Node* card = Replacement->parent()->addChild(pattern->clone());
    card->rect.setEulerAngles(Replacement->rect.eulerAngles());  // same parent: local tilt is the world tilt
    card->rect.setAnchors(Replacement->rect.anchorMin, Replacement->rect.anchorMax);
    card->rect.scale = {1, 1, 1};
    tree().destroy(Replacement);
    Target = {};
    // The replacement takes the slot's place in the draw order; an odd tilt sends it to the back.
    card->setSiblingIndex(handSlotOf(*card, Replacement).value_or(0));
    return card;
}

bool AttackScript::canTakeEffect(const Node* card) const
{
    const auto* stats = node()->get<PlayerStats>();
    const Node* row = node()->child("Enemies");
    const bool enemyStands = row && row->childCount() > 0;
    const std::string name = cardName(card);
    if (!stats || !card || !card->get<UseActionCard>()) return false;
    if (name == "Defend") return stats->Shield < stats->MaxShield;
    if (name == "Heal") return stats->Health < stats->MaxHealth;
    if (name == "Whirlwind") return true;
    if (name == "Bash" || name == "Slash" || name == "Fireball" || name == "Poison Stab") return enemyStands;
    return false;
}

std::string AttackScript::SwapStuckCard()
{
    Node* row = node()->child("Enemies");
    Node* hand = findPath(node(), "HUD/ActionCards");
    if (!row || row->childCount() == 0 || !hand) return {};
    Node* longest = nullptr;
    for (std::size_t i = 0; i < hand->childCount(); ++i) {
        Node* card = hand->child(i);
        if (card->destroyRequested() || !card->get<UseActionCard>()) continue;
        if (canTakeEffect(card)) return {};
        if (!longest || card->get<UseActionCard>()->TurnsHeld > longest->get<UseActionCard>()->TurnsHeld)
            longest = card;
    }
    if (!longest) return {};
    std::string name = cardName(longest);
    if (ActiveCard.get() == longest) ActiveCard = {};
    return NewCard("None", longest) ? name : std::string();
}

Sequence AttackScript::CheckThrough()
{
    auto* fight = node()->get<FightManager>();
    auto* stats = node()->get<PlayerStats>();
    if (!fight || !stats || fight->CurrentTurn != "Player" || !ActiveCard) {
        co_await seconds(0);
        co_return;
    }
    if (auto* use = ActiveCard->get<UseActionCard>(); use && stats->Willpower < use->Willpower) {
        if (Node* bar = findPath(node(), "HUD/Willpower/Card"))
            if (Behaviour* bulge = bar->behaviourByType("CardMouseOver")) bulge->invoke("StartBulge", 0);
        ActiveCard = {};
        Target = {};
    }
    if (ActiveCard && ActiveCard->name() == "Crossbow" && BoltsShoot > 0 && Target) {
        shoot(Target.get());
        ActiveCard = {};
        Target = {};
    }
    if (ActiveCard && ActiveCard->get<UseActionCard>() && resolveCard(ActiveCard.get())) {
        stats->Willpower -= ActiveCard->get<UseActionCard>()->Willpower;
        fight->CurrentTurn = "PlayerWorking";
        if (!NewCard("None", ActiveCard.get())) {
            // The played card stays in its slot; it must not play itself again next turn.
            ActiveCard = {};
            Target = {};
        }
        co_await seconds(1.5);
        fight->CurrentTurn = "PlayerDone";
        co_return;
    }
    co_await seconds(0);
}

// Applies the card if its name, cost and precondition allow; false leaves it selected.
bool AttackScript::cardApplies(const Node* card) const
{
    const auto* stats = node()->get<PlayerStats>();
    const auto* use = card->get<UseActionCard>();
    const std::string name = cardName(card);
    if (stats->Willpower < use->Willpower) return false;
    if (name == "Defend") return stats->Shield < stats->MaxShield;
    if (name == "Heal") return stats->Health < stats->MaxHealth;
    if (name == "Whirlwind") return true;
    const Node* target = Target.get();
    const bool foe = target && target->get<EnemyStats>();
    return foe && (name == "Bash" || name == "Slash" || name == "Fireball" || name == "Poison Stab");
}

bool AttackScript::resolveCard(Node* card)
{
    auto* stats = node()->get<PlayerStats>();
    auto* use = card->get<UseActionCard>();
    const std::string name = cardName(card);
    if (!cardApplies(card)) return false;
    const bool sc = use->SuperCharged;
    Random& random = *services().random;
    auto say = [this](std::string text) { startSequence(PlayerStats::Action(&tree(), std::move(text), feed::White)); };
    auto roll = [&random](CardRoll r) { return random.range(r.from, r.to + 1); };

    if (name == "Defend" && stats->Shield < stats->MaxShield) {
        say(sc ? "Shielded from 2 incoming attacks!" : "Shielded from one incoming attack!");
        stats->Shield = std::min(stats->Shield + (sc ? kShieldSC : kShield), stats->MaxShield);
        return true;
    }
    if (name == "Whirlwind") {
        int d = roll(sc ? kWhirlwindSC : kWhirlwind);
        say("Whirlwind damages all enemies for around " + std::to_string(d) + " HP!");
        Node* row = node()->child("Enemies");
        for (std::size_t i = 0; row && i < row->childCount(); ++i) {
            Node* enemy = row->child(i);
            auto* foe = enemy->get<EnemyStats>();
            if (!foe) continue;
            float divisor = resistanceDivisor(foe->WindResistance, enemy->path());
            foe->TakeDamage(static_cast<int>(static_cast<float>(d) / divisor));
            startSequence(EnemyStats::GrowThis(enemy, 1));
        }
        return true;
    }
    if (name == "Heal" && stats->Health < stats->MaxHealth) {
        int h = roll(sc ? kHealSC : kHeal);
        stats->Health = std::min(stats->Health + h, stats->MaxHealth);
        say("Healed " + std::to_string(h) + " HP!");
        return true;
    }
    Node* target = Target.get();
    auto* foe = target ? target->get<EnemyStats>() : nullptr;
    if (!foe) return false;
    const std::string foeName = cardName(target);
    if (name == "Bash" || name == "Slash") {
        int d = name == "Bash" ? roll(sc ? kBashSC : kBash) : roll(sc ? kSlashSC : kSlash);
        say(name + " damages " + foeName + " for " + std::to_string(d) + " HP!");
        foe->TakeDamage(d);
        startSequence(EnemyStats::GrowThis(target, 1));
        return true;
    }
    if (name == "Fireball" || name == "Poison Stab") {
        int d = roll(sc ? kDotDamageSC : kDotDamage);
        int t = roll(sc ? kDotTurnsSC : kDotTurns);
        if (name == "Fireball") {
            say("Fireball damages " + foeName + " for " + std::to_string(d) + " HP, and sets them on fire for " +
                std::to_string(t) + " turns!");
            foe->TakeDamage(d);
            foe->OnFire += t;
        } else {
            say("Poison Stab damages " + foeName + " for " + std::to_string(d) + " HP, and poisons them for " +
                std::to_string(t) + " turns!");
            foe->TakeDamage(d);
            foe->Poisoned += t;
        }
        startSequence(EnemyStats::GrowThis(target, 1));
        return true;
    }
    return false;
}

void AttackScript::shoot(Node* target)
{
    auto* stats = node()->get<PlayerStats>();
    auto* foe = target->get<EnemyStats>();
    if (!foe) return;
    const std::string& bow = stats->Crossbow;
    const bool known = bow == "BasicCrossbow" || bow == "SmallCrossbow" || bow == "StrongCrossbow" ||
                       bow == "DoubleCrossbow" || bow == "FireCrossbow" || bow == "PoisonousCrossbow";
    if (!known) return;
    --BoltsShoot;
    --Bolts;
    Random& random = *services().random;
    const std::string name = cardName(target);
    std::string line;
    if (bow == "BasicCrossbow" || bow == "SmallCrossbow") {
        foe->TakeDamage(1);
        if (Node* health = target->child("Health")) health->playAudio();
        line = "Your crossbow deals 1 damage to " + name + "!";
    } else if (bow == "StrongCrossbow") {
        int d = random.range(1, 3);
        foe->TakeDamage(d);
        line = "Your crossbow deals " + std::to_string(d) + " damage to " + name + "!";
    } else if (bow == "DoubleCrossbow") {
        Node* row = target->parent();
        Node* second = row->child(static_cast<std::size_t>(random.range(0, static_cast<int>(row->childCount()))));
        foe->TakeDamage(1);
        if (auto* other = second->get<EnemyStats>()) other->TakeDamage(1);
        line = "Your crossbow deals 1 damage to " + name + " and " + cardName(second) + "!";
    } else {
        const bool fire = bow == "FireCrossbow";
        float divisor = resistanceDivisor(fire ? foe->FireResistance : foe->PoisonResistance, target->path());
        int t = static_cast<int>(random.range(0.0f, 3.0f / divisor));
        foe->TakeDamage(1);
        if (fire) {
            foe->OnFire += t;
            line = "Your crossbow deals 1 damage to " + name + ", and sets them on fire for " + std::to_string(t) +
                   " turns!";
        } else {
            foe->Poisoned += t;
            line =
                "Your crossbow deals 1 damage to " + name + ", and poisons them for " + std::to_string(t) + " turns!";
        }
    }
    startSequence(PlayerStats::Action(&tree(), line, feed::White));
}

}  // namespace mh
