/*
 * Plays the player's side of a fight from two shared selections, ActiveCard and Target. Each frame
 * update asks resolutionActs whether anything would happen and, if so, starts CheckThrough, which
 * drops a card that costs too much, fires the crossbow or plays the card. A played card goes
 * through resolveCard, is paid for, and is replaced by NewCard with a draw weighted by chance.
 * CurrentTurn moves from Player to PlayerWorking and then PlayerDone, which keeps a second card
 * from being played meanwhile. Tests made in resolutionActs and CheckThrough have to stay in step.
 */
#include "state/AttackScript.h"

#include "content/KindLibrary.h"
#include "state/EnemyStats.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "player/ActionCardFace.h"
#include "player/HandOrder.h"
#include "player/SelectedCard.h"
#include "scene/BehaviourRegistry.h"
#include "scene/SceneTree.h"
#include "scene/Templates.h"
#include "state/FightManager.h"
#include "state/PlayerStats.h"
#include "state/Resistance.h"
#include "state/TurnStates.h"
#include "state/UseActionCard.h"

#include <cmath>
#include <iostream>

namespace mh {

MH_REGISTER_BEHAVIOUR(AttackScript)

namespace {

// Reads the name label shown on the node, for cards and enemies alike, since the feed lines name
// their targets through it too. Empty when the node or the label is missing.
std::string cardName(const Node* card)
{
    Node* name = card ? card->child("CardName") : nullptr;
    return name && name->text() ? name->text()->text : std::string();
}

Roll rollOf(const CardEffectFigures& e, bool supercharged) { return supercharged ? e.supercharged : e.normal; }

int resistanceOf(const EnemyStats& foe, Element element)
{
    switch (element) {
    case Element::Fire: return foe.FireResistance;
    case Element::Water: return foe.WaterResistance;
    case Element::Poison: return foe.PoisonResistance;
    case Element::Wind: return foe.WindResistance;
    case Element::None: break;
    }
    return 100;
}

// What is left of `damage` after the enemy's resistance to the card's element.
int resistedDamage(int damage, const CardKind& kind, const EnemyStats& foe, const Node& enemy)
{
    // A card without an element skips the divisor altogether, so resistanceOf is never asked about
    // None from here.
    if (kind.resistedBy == Element::None) return damage;
    const float divisor = resistanceDivisor(resistanceOf(foe, kind.resistedBy), enemy.path());
    // The cast drops the fraction: 10 damage over a divisor of 1.5 leaves 6.
    return static_cast<int>(static_cast<float>(damage) / divisor);
}

// Whether a card played on the player would do anything now.
bool helpsNow(const CardKind& kind, const PlayerStats& stats)
{
    // One effect with room to work is enough. At full health but with a shield missing, a card
    // that does both still counts, and playOnPlayer then applies just the shield part.
    return (kind.has(CardEffect::Shield) && stats.Shield < stats.MaxShield) ||
           (kind.has(CardEffect::Heal) && stats.Health < stats.MaxHealth) ||
           (kind.has(CardEffect::Will) && stats.Willpower < stats.MaxWillpower);
}

}  // namespace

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
    // cardApplies reads the stats without a test of its own, so this line must come before it.
    if (!fight || !stats || fight->CurrentTurn != turn::Player || !card) return false;
    const auto* use = card->get<UseActionCard>();
    if (use && stats->Willpower < use->Willpower) return true;
    if (card->name() == "Crossbow" && BoltsShoot > 0 && Target) return true;
    // An enemy card with no Target yet gives false here, so it stays selected and no sequence is
    // started for it until an enemy is picked.
    return use && cardApplies(card);
}

void AttackScript::update()
{
    // Once CheckThrough has set CurrentTurn to something other than Player, resolutionActs is
    // false and the following frames start nothing more.
    if (resolutionActs()) startSequence(CheckThrough());
}

void AttackScript::SelectCrossbow()
{
    // A toggle: a selected crossbow is put away even when it has become unready, but it can be
    // taken up only when ready. Taking it up replaces whichever card was selected.
    bool crossbowActive = ActiveCard && ActiveCard->name() == "Crossbow";
    if (crossbowReady() && !crossbowActive) ActiveCard = findPath(node(), "HUD/Crossbow");
    else if (crossbowActive) ActiveCard = {};
}

// Draws a card id by putting each inventory slot's card into Choices as often as its chance says.
// Slots with chances 3 and 1 make four entries, so the first comes up three times in four. A
// chance of 0 adds nothing, and the same card in two slots counts twice. Returns an empty string
// when there is nothing to draw from.
std::string AttackScript::drawCardName()
{
    Choices.clear();
    const KindLibrary& kinds = *services().kinds;
    // Without a CardInv the loop does not run at all, and the draw comes back empty.
    for (std::size_t i = 0; CardInv && i < CardInv->childCount(); ++i) {
        auto* slot = CardInv->child(i)->get<SelectedCard>();
        if (!slot || slot->Selected.empty()) continue;
        const CardKind* kind = kinds.card(slot->Selected);
        if (!kind) {
            std::cerr << "murkhollow: card inventory slot '" << CardInv->child(i)->path() << "' names \""
                      << slot->Selected << "\", which has no card record; it is left out of the draw\n";
            continue;
        }
        for (int n = 0; n < kind->chance; ++n) Choices.push_back(kind->id);
    }
    if (Choices.empty()) return {};
    // The size is the excluded upper end of the range, so the index stays inside Choices; an empty
    // list has to be caught before this.
    return Choices[static_cast<std::size_t>(services().random->range(0, static_cast<int>(Choices.size())))];
}

Node* AttackScript::NewCard(std::string Card, Node* Replacement)
{
    // The new card becomes a sibling of the old one, so a slot without a parent has nowhere to put
    // it.
    if (!Replacement || !Replacement->parent()) return nullptr;
    if (Card == "None") {
        Card = drawCardName();
        if (Card.empty()) {
            std::cerr << "murkhollow: the card inventory offers no card to draw; slot '" << Replacement->path()
                      << "' keeps its card\n";
            return nullptr;
        }
    }
    // Record and pattern are both looked up before the tree is touched, so a failure leaves the
    // hand unchanged.
    const CardKind* kind = services().kinds->card(Card);
    const Node* pattern = kind ? services().templates->find(kind->look) : nullptr;
    if (!pattern) {
        std::cerr << "murkhollow: there is no action card \"" << Card << "\"; slot '" << Replacement->path()
                  << "' keeps its card\n";
        return nullptr;
    }
    Node* card = Replacement->parent()->addChild(pattern->clone());
    // A kind may borrow another card's look: the copy takes this kind's figures and face.
    dressActionCard(*card, *kind);
    card->rect.setEulerAngles(Replacement->rect.eulerAngles());  // same parent: local tilt is the world tilt
    card->rect.setAnchors(Replacement->rect.anchorMin, Replacement->rect.anchorMax);
    card->rect.scale = {1, 1, 1};
    // The old card is only marked here: handSlotOf below still takes its pointer, and
    // SwapStuckCard passes over cards so marked.
    tree().destroy(Replacement);
    // The enemy picked for the old card must not carry over to the next card selected.
    Target = {};
    // The replacement takes the slot's place in the draw order; an odd tilt sends it to the back.
    card->setSiblingIndex(handSlotOf(*card, Replacement).value_or(0));
    return card;
}

// Goes by the Kind that dressActionCard wrote, not by the node's name. Null for no card, for a
// node without UseActionCard and for an id with no record, so callers need one test for all three.
const CardKind* AttackScript::kindOf(const Node* card) const
{
    const auto* use = card ? card->get<UseActionCard>() : nullptr;
    const KindLibrary* kinds = services().kinds;
    return use && kinds ? kinds->card(use->Kind) : nullptr;
}

// Looser than cardApplies: it leaves out the cost and needs no chosen Target, only some enemy in
// the row. That makes it a question about the hand, not about the current selection.
bool AttackScript::canTakeEffect(const Node* card) const
{
    const auto* stats = node()->get<PlayerStats>();
    const Node* row = node()->child("Enemies");
    const bool enemyStands = row && row->childCount() > 0;
    const CardKind* kind = kindOf(card);
    if (!stats || !kind) return false;
    switch (kind->target) {
    case CardTarget::Self: return helpsNow(*kind, *stats);
    case CardTarget::AllEnemies: return true;
    case CardTarget::Enemy: return enemyStands;
    }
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
        // One usable card is enough to leave the whole hand alone.
        if (canTakeEffect(card)) return {};
        // Strictly greater, so the earlier card wins a tie: with 2, 4 and 4 turns held the second
        // card goes.
        if (!longest || card->get<UseActionCard>()->TurnsHeld > longest->get<UseActionCard>()->TurnsHeld)
            longest = card;
    }
    if (!longest) return {};
    // The name is read first, because NewCard gives the old card up.
    std::string name = cardName(longest);
    if (ActiveCard.get() == longest) ActiveCard = {};
    // An empty name also comes back when the draw fails; the old card then stays in the hand, no
    // longer selected.
    return NewCard("None", longest) ? name : std::string();
}

Sequence AttackScript::CheckThrough()
{
    auto* fight = node()->get<FightManager>();
    auto* stats = node()->get<PlayerStats>();
    if (!fight || !stats || fight->CurrentTurn != turn::Player || !ActiveCard) {
        co_await seconds(0);
        co_return;
    }
    // Comes first, so a card that costs too much is dropped before any effect. Clearing ActiveCard
    // makes the two steps below fall through.
    if (auto* use = ActiveCard->get<UseActionCard>(); use && stats->Willpower < use->Willpower) {
        // The 0 picks the warning form of StartBulge: the will display swells and its text flashes
        // red.
        if (Node* bar = findPath(node(), "HUD/Willpower/Card"))
            if (Behaviour* bulge = bar->behaviourByType("CardMouseOver")) bulge->invoke("StartBulge", 0);
        ActiveCard = {};
        Target = {};
    }
    // A shot costs bolts instead of will power and leaves CurrentTurn at Player, so a card can
    // still be played after it.
    if (ActiveCard && ActiveCard->name() == "Crossbow" && BoltsShoot > 0 && Target) {
        shoot(Target.get());
        ActiveCard = {};
        Target = {};
    }
    if (ActiveCard && ActiveCard->get<UseActionCard>() && resolveCard(ActiveCard.get())) {
        // Paid after the effect, which matters for cards that restore will power: at 8 of 10, a
        // card costing 2 that gives 4 is capped at 10 and ends at 8, where paying first would end
        // at 10. It must also come before NewCard, while the played card is still the active one.
        stats->Willpower -= ActiveCard->get<UseActionCard>()->Willpower;
        // Set before the wait below, or the next frames could play another card during it.
        fight->CurrentTurn = turn::PlayerWorking;
        if (!NewCard("None", ActiveCard.get())) {
            // The played card stays in its slot; it must not play itself again next turn.
            ActiveCard = {};
            Target = {};
        }
        co_await seconds(1.5);
        fight->CurrentTurn = turn::PlayerDone;
        co_return;
    }
    co_await seconds(0);
}

// Applies the card if its cost and precondition allow; false leaves it selected.
bool AttackScript::cardApplies(const Node* card) const
{
    // stats and card are used untested: resolutionActs and CheckThrough both check them before
    // they get here.
    const auto* stats = node()->get<PlayerStats>();
    const auto* use = card->get<UseActionCard>();
    const CardKind* kind = kindOf(card);
    // kindOf is null for a card without UseActionCard, so use is read only when it exists.
    if (!kind || stats->Willpower < use->Willpower) return false;
    switch (kind->target) {
    case CardTarget::Self: return helpsNow(*kind, *stats);
    case CardTarget::AllEnemies: return true;
    case CardTarget::Enemy: {
        const Node* target = Target.get();
        // resolveCard uses the target's EnemyStats without asking again, so this test has to stay
        // as strict.
        return target && target->get<EnemyStats>();
    }
    }
    return false;
}

// Asks cardApplies first, then branches on whom the record aims at. Nothing is drawn, told or
// changed when it returns false, and CheckThrough takes no payment then.
bool AttackScript::resolveCard(Node* card)
{
    if (!cardApplies(card)) return false;
    const CardKind& kind = *kindOf(card);
    const bool sc = card->get<UseActionCard>()->SuperCharged;
    Random& random = *services().random;
    auto say = [this](std::string text) { startSequence(PlayerStats::Action(&tree(), std::move(text), feed::White)); };
    auto roll = [&random, sc](const CardEffectFigures& e) {
        const Roll r = rollOf(e, sc);
        // The upper end is excluded, hence the + 1: a roll from 3 to 5 asks for range(3, 6).
        return random.range(r.from, r.to + 1);
    };
    switch (kind.target) {
    case CardTarget::Self: playOnPlayer(kind, sc); return true;
    case CardTarget::AllEnemies: {
        const CardEffectFigures* damage = kind.figures(CardEffect::Damage);
        // One roll serves the whole row and each enemy's resistance is applied to it afterwards: a
        // roll of 12 takes 12 at a divisor of 1 and 6 at a divisor of 2, which is why the line
        // says "around".
        const int d = damage ? roll(*damage) : 0;
        say(kind.name + " damages all enemies for around " + std::to_string(d) + " HP!");
        Node* row = node()->child("Enemies");
        for (std::size_t i = 0; row && i < row->childCount(); ++i) {
            Node* enemy = row->child(i);
            auto* foe = enemy->get<EnemyStats>();
            if (!foe) continue;
            foe->TakeDamage(resistedDamage(d, kind, *foe, *enemy));
            startSequence(EnemyStats::GrowThis(enemy, 1));
        }
        return true;
    }
    case CardTarget::Enemy: break;
    }
    Node* target = Target.get();
    auto* foe = target->get<EnemyStats>();
    const std::string foeName = cardName(target);
    // The amounts are drawn in the record's order, and the line tells them in that order.
    std::string line;
    int damage = 0, fire = 0, poison = 0;
    for (const CardEffectFigures& e : kind.effects) {
        const int n = roll(e);
        // The enemy is named once and is "them" afterwards: 5 damage and 2 turns of fire read
        // "damages Rat for 5 HP, and sets them on fire for 2 turns".
        const std::string whom = line.empty() ? foeName : "them";
        line += line.empty() ? " " : ", and ";
        if (e.effect == CardEffect::Damage) {
            damage = n;
            line += "damages " + whom + " for " + std::to_string(n) + " HP";
        } else if (e.effect == CardEffect::Fire) {
            fire = n;
            line += "sets " + whom + " on fire for " + std::to_string(n) + " turns";
        } else if (e.effect == CardEffect::Poison) {
            poison = n;
            line += "poisons " + whom + " for " + std::to_string(n) + " turns";
        }
    }
    say(kind.name + line + "!");
    // The feed line gives the roll itself; the enemy loses what its resistance leaves of it.
    if (kind.has(CardEffect::Damage)) foe->TakeDamage(resistedDamage(damage, kind, *foe, *target));
    // Turns add up with those still running: 2 left and 3 new make 5.
    foe->OnFire += fire;
    foe->Poisoned += poison;
    startSequence(EnemyStats::GrowThis(target, 1));
    return true;
}

// Takes the effects in record order and passes over those whose stat is already full, without a
// draw or a feed line. The test is made again for each effect, since helpsNow only promised that
// one of them has room.
void AttackScript::playOnPlayer(const CardKind& kind, bool sc)
{
    auto* stats = node()->get<PlayerStats>();
    Random& random = *services().random;
    auto say = [this](std::string text) { startSequence(PlayerStats::Action(&tree(), std::move(text), feed::White)); };
    for (const CardEffectFigures& e : kind.effects) {
        const Roll r = rollOf(e, sc);
        if (e.effect == CardEffect::Shield && stats->Shield < stats->MaxShield) {
            // A fixed figure is taken as it is and uses up no random number.
            const int n = r.from == r.to ? r.from : random.range(r.from, r.to + 1);
            say(n == 1 ? "Shielded from one incoming attack!"
                       : "Shielded from " + std::to_string(n) + " incoming attacks!");
            // Capped at the maximum: 2 shields and a roll of 3 with a maximum of 4 end at 4, while
            // the feed line still says 3.
            stats->Shield = std::min(stats->Shield + n, stats->MaxShield);
        } else if (e.effect == CardEffect::Heal && stats->Health < stats->MaxHealth) {
            const int h = random.range(r.from, r.to + 1);
            stats->Health = std::min(stats->Health + h, stats->MaxHealth);
            say("Healed " + std::to_string(h) + " HP!");
        } else if (e.effect == CardEffect::Will && stats->Willpower < stats->MaxWillpower) {
            const int w = random.range(r.from, r.to + 1);
            stats->Willpower = std::min(stats->Willpower + w, stats->MaxWillpower);
            say("Regained " + std::to_string(w) + " Will!");
        }
    }
}

void AttackScript::shoot(Node* target)
{
    auto* stats = node()->get<PlayerStats>();
    auto* foe = target->get<EnemyStats>();
    const CrossbowKind* bow = services().kinds ? services().kinds->crossbow(stats->Crossbow) : nullptr;
    // Leaves before any bolt is counted, so a target without stats or an unknown crossbow costs
    // none.
    if (!foe || !bow) return;
    // BoltsShoot is the count that CheckThrough tests before the next shot; Bolts goes down along
    // with it.
    --BoltsShoot;
    --Bolts;
    ++BoltsShot;
    Random& random = *services().random;
    const std::string name = cardName(target);
    // The draws in the order the bolt is worked out: the second enemy, the status, the damage.
    Node* second = nullptr;
    if (bow->alsoHitsRandom) {
        Node* row = target->parent();
        // The pick covers the target's whole row, the target included. Alone in the row it is
        // picked for certain and takes the damage twice.
        second = row->child(static_cast<std::size_t>(random.range(0, static_cast<int>(row->childCount()))));
    }
    int turns = 0;
    if (bow->status) {
        const bool fire = bow->status->effect == BoltStatus::Effect::Fire;
        const float divisor = resistanceDivisor(fire ? foe->FireResistance : foe->PoisonResistance, target->path());
        // Resistance shortens the status by narrowing the range, and the cast drops the fraction:
        // upTo 5 over a divisor of 2 draws between 0 and 2.5, giving 0, 1 or 2 turns.
        turns = static_cast<int>(random.range(0.0f, static_cast<float>(bow->status->upTo) / divisor));
    }
    const Roll r = bow->damage;
    const int d = r.from == r.to ? r.from : random.range(r.from, r.to + 1);

    // The bolt's damage goes in whole; resistance acts only on the turns of its status.
    foe->TakeDamage(d);
    if (bow->hitSound)
        if (Node* health = target->child("Health")) health->playAudio();
    std::string line = "Your crossbow deals " + std::to_string(d) + " damage to " + name;
    if (second) {
        // The second enemy takes the same damage but none of the status.
        if (auto* other = second->get<EnemyStats>()) other->TakeDamage(d);
        line += " and " + cardName(second);
    }
    if (bow->status && bow->status->effect == BoltStatus::Effect::Fire) {
        foe->OnFire += turns;
        line += ", and sets them on fire for " + std::to_string(turns) + " turns";
    } else if (bow->status) {
        foe->Poisoned += turns;
        line += ", and poisons them for " + std::to_string(turns) + " turns";
    }
    startSequence(PlayerStats::Action(&tree(), line + "!", feed::White));
}

}  // namespace mh
