#pragma once

#include "content/Roll.h"

#include <string>
#include <vector>

namespace mh {

// The closed set of things a card can do; the game knows how to play each of them.
enum class CardEffect {
    Damage,  // to the target, or to every enemy
    Fire,    // turns of fire on the target
    Poison,  // turns of poison on the target
    Shield,  // points of shield, up to the player's maximum
    Heal,    // health, up to the player's maximum
    Will,    // will power, up to the player's maximum
};

// Whom a card is played on: the enemy it is aimed at, every enemy of the row, or the player.
enum class CardTarget { Enemy, AllEnemies, Self };

// The player's and the enemies' resistances, by what comes in.
enum class Element { None, Fire, Water, Poison, Wind };

struct CardEffectFigures {
    CardEffect effect;
    Roll normal;
    Roll supercharged;
};

// One kind of action card, as its record in assets/kinds/cards/ says.
struct CardKind {
    std::string id;    // stable: the saved run and the card inventory name cards by it
    std::string name;  // shown on the face and in the feed
    std::string look;  // the template the card is drawn from
    std::string type;  // Attack, Magic or Defence: a card's family, for the card inventory
    int cost = 0;      // in will power
    int chance = 1;    // entries in the draw of a replacement card
    CardTarget target = CardTarget::Enemy;
    Element resistedBy = Element::None;  // the enemies' resistance that divides its damage
    std::vector<CardEffectFigures> effects;

    bool has(CardEffect effect) const
    {
        for (const auto& e : effects)
            if (e.effect == effect) return true;
        return false;
    }
    const CardEffectFigures* figures(CardEffect effect) const
    {
        for (const auto& e : effects)
            if (e.effect == effect) return &e;
        return nullptr;
    }
};

}  // namespace mh
