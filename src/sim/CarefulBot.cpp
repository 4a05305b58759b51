#include "sim/CarefulBot.h"

#include "content/CardKind.h"
#include "content/ItemKind.h"
#include "state/AttackScript.h"
#include "state/PlayerStats.h"
#include "state/ShopManager.h"
#include "state/StatsManagerScript.h"

#include <algorithm>
#include <cmath>

namespace mh::sim {

namespace {

// Below this share of its health the careful player heals first.
constexpr double kLowHealth = 0.45;

// A kind that feeds on poison (the boss) turns the poison on it into health.
bool healsFromPoison(const GameView::Enemy& enemy) { return enemy.feedsOnPoison; }

}  // namespace

std::size_t CarefulBot::chooseDoor(const GameView& view, const std::vector<GameView::Door>& doors)
{
    const PlayerStats& p = view.stats();
    // A hurt player takes the easiest door; a healthy one a door that grows with its level.
    bool healthy = p.Health * 10 >= p.MaxHealth * 7;
    // Level 1 looks for a difficulty near 0.8 and level 6 near 1.1; the door closest to the wanted
    // figure wins, the first one on a tie.
    float wanted = healthy ? 0.8f + 0.06f * static_cast<float>(p.Level - 1) : 0.0f;
    // Needs at least one door, which act() ensures before it asks.
    auto best = std::min_element(doors.begin(), doors.end(), [wanted](const auto& a, const auto& b) {
        return std::fabs(a.difficulty - wanted) < std::fabs(b.difficulty - wanted);
    });
    return best->index;
}

Node* CarefulBot::nextPurchase(const GameView& view)
{
    const PlayerStats& p = view.stats();
    const AttackScript& attack = view.attack();
    int coins = view.shop().Coins;
    auto items = view.items();
    std::string goods = view.shopPanel()->path() + "/Background/Shop/";
    // The good of the item that does `effect`, while fewer than `wanted` (and room) are carried.
    auto short_of = [&](ItemEffect effect, int wanted) -> Node* {
        const GameView::Item* held = view.item(items, effect);
        return held && held->amount < std::min(wanted, held->most) ? view.node(goods + held->kind->id) : nullptr;
    };
    if (coins >= 1 && p.Health < p.MaxHealth) return view.node(goods + "Meal");
    if (coins >= 2)
        if (Node* good = short_of(ItemEffect::Heal, 99)) return good;
    if (coins >= 2)
        if (Node* good = short_of(ItemEffect::Cleanse, 1)) return good;
    if (coins >= 2)
        if (Node* good = short_of(ItemEffect::Will, 99)) return good;
    if (coins >= 5 && attack.MaxBolts - attack.Bolts >= 5) return view.node(goods + "BulkBolts");
    if (coins >= 1 && attack.Bolts < attack.MaxBolts) return view.node(goods + "Bolt");
    return nullptr;
}

bool CarefulBot::prepareTurn(const GameView& view)
{
    if (view.attack().ActiveCard) return false;  // the move is under way
    if (itemTurn_ != turnNumber()) {
        itemTurn_ = turnNumber();
        triedThisTurn_.clear();
    }
    const PlayerStats& p = view.stats();
    auto items = view.items();
    auto tryOnce = [&](const std::string& what) { return triedThisTurn_.insert(what).second; };

    int points = view.statsPage().SP;
    if (points > 0 && tryOnce("stats")) {
        const char* row = p.MaxHealth < 16   ? "MaxHealth"
                          : p.MaxShield < 4  ? "MaxShield"
                          : p.MaxHealth < 20 ? "MaxHealth"
                          : p.MaxShield <= 5 ? "MaxShield"
                                             : "MaxWillpower";
        spendStatPoint(view, row, 1);
        return true;
    }
    // The item that does `effect`, when one is carried.
    auto held = [&](ItemEffect effect) -> const GameView::Item* {
        const GameView::Item* item = view.item(items, effect);
        return item && item->amount > 0 ? item : nullptr;
    };
    auto use = [&](const GameView::Item* item) {
        useItem(view, item->kind->id);
        return true;
    };
    if (p.Health < p.MaxHealth * kLowHealth)
        if (const auto* item = held(ItemEffect::Heal); item && tryOnce("health")) return use(item);
    if (p.Poisoned > 1 || p.OnFire > 1)
        if (const auto* item = held(ItemEffect::Cleanse); item && tryOnce("neutralizer")) return use(item);
    if (p.Shield < p.MaxShield)
        if (const auto* item = held(ItemEffect::Shield); item && tryOnce("straps")) return use(item);
    if (p.Willpower < 3 && p.MaxWillpower - p.Willpower >= 5)
        if (const auto* item = held(ItemEffect::Will); item && tryOnce("will")) return use(item);
    return false;
}

double CarefulBot::damageValue(const GameView::Card& card, const GameView::Enemy& enemy, std::size_t rowSize)
{
    const CardKind* kind = card.kind;
    if (!kind || kind->target == CardTarget::Self) return 0;
    double boost = card.superCharged ? 1.6 : 1.0;
    const CardEffectFigures* damage = kind->figures(CardEffect::Damage);
    double value = damage ? damage->normal.mean() : 0.0;
    if (kind->target == CardTarget::AllEnemies) {
        const int resistance = kind->resistedBy == Element::Wind   ? enemy.windResistance
                               : kind->resistedBy == Element::Fire ? enemy.fireResistance
                                                                   : 100;
        double each = value * 100.0 / std::max(1, resistance);
        return each * static_cast<double>(rowSize) * boost;
    }
    if (const CardEffectFigures* fire = kind->figures(CardEffect::Fire)) {
        double fireChance = std::min(1.0, 101.0 / std::max(1, enemy.fireResistance));
        value += fire->normal.mean() * fireChance;
    }
    // Poison ticks count down: two turns deal 2 + 1. An enemy that turns poison into health
    // (Slertch) is never poisoned: a card worth nothing is never chosen.
    if (kind->has(CardEffect::Poison)) {
        if (healsFromPoison(enemy)) return 0.0;
        value += enemy.poisoned > 2 ? 0.5 : 1.75;
    }
    return value * boost;
}

Bot::Move CarefulBot::chooseMove(const GameView& view, const std::vector<GameView::Card>& hand,
                                 const std::vector<GameView::Enemy>& row)
{
    const PlayerStats& p = view.stats();
    const AttackScript& attack = view.attack();
    const GameView::Enemy* target = weakest(row);

    // A shot costs no will power and does not end the turn, so it comes first.
    if (attack.BoltsShoot > 0 && attack.Bolts > 0 && !(attack.ActiveCard && attack.ActiveCard->name() != "Crossbow"))
        return {Move::Kind::Crossbow, nullptr, target};

    // The first playable card of the player's own that does `effect`.
    auto find = [&](CardEffect effect) -> const GameView::Card* {
        for (const auto& c : hand)
            if (c.kind && c.kind->target == CardTarget::Self && c.kind->has(effect) && playable(view, c)) return &c;
        return nullptr;
    };
    if (p.Health < p.MaxHealth * kLowHealth)
        if (const auto* heal = find(CardEffect::Heal)) return {Move::Kind::Card, heal, nullptr};
    if (p.Shield == 0)
        if (const auto* defend = find(CardEffect::Shield)) return {Move::Kind::Card, defend, nullptr};

    const GameView::Card* best = nullptr;
    const GameView::Enemy* bestTarget = target;
    double bestValue = 0;
    for (const auto& card : hand) {
        if (!playable(view, card)) continue;
        for (const auto& enemy : row) {
            double value = damageValue(card, enemy, row.size());
            // Finishing an enemy removes its attacks: worth more than wearing down another.
            if (value >= enemy.health) value += 2;
            value /= std::max(1, card.cost);
            if (value > bestValue) {
                bestValue = value;
                best = &card;
                bestTarget = &enemy;
            }
            if (card.kind->target == CardTarget::AllEnemies) break;  // the same for every target
        }
    }
    if (!best) {
        // Nothing to hit with: a Defend or a Heal still does some good and brings a new card.
        if (const auto* defend = find(CardEffect::Shield)) return {Move::Kind::Card, defend, nullptr};
        if (const auto* heal = find(CardEffect::Heal)) return {Move::Kind::Card, heal, nullptr};
        return {};
    }
    return {Move::Kind::Card, best, needsTarget(*best) ? bestTarget : nullptr};
}

}  // namespace mh::sim
