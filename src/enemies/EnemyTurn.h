#pragma once

#include "scene/Behaviour.h"

#include <string>

namespace mh {

class EnemyStats;
class FightManager;
class PlayerStats;
class Random;

// What one enemy's move works with, and the arithmetic every kind's table shares: scaled and
// resisted amounts, hurting, draining will, soaking the shield, feed lines and the flash.
// Built at the move step of an enemy's turn and kept only for that move.
class EnemyTurn {
public:
    EnemyTurn(FightManager* fight, NodeRef card);

    // The acting card's numbers; none once the card has been removed (a wait can outlive it).
    EnemyStats* self() const;
    PlayerStats& player() const { return *player_; }
    FightManager& fight() const { return *fight_; }
    Node* card() const { return card_.get(); }

    // An integer from `from` to `to`, both included.
    int roll(int from, int to) const;
    // A real from `from` to `to`, both included.
    float rollReal(float from, float to) const;

    float strength() const;
    // Strength x n, cut toward zero.
    int scaled(int n) const;
    // n / (resistance / 100) x Strength, cut toward zero.
    int resisted(int n, int resistance) const;
    // The same arithmetic at a given strength, for telling what a move can do before it is played.
    static int scaledAt(float strength, int n);
    static int resistedAt(float strength, int n, int resistance);

    void hurt(int damage) const;
    // Takes up to `will` will power and returns what was really taken; will power stays at 0 or more.
    int drainWill(int will) const;
    // Takes up to `damage` shield points and returns what was really taken; the rest is lost.
    int soakShield(int damage) const;

    // A feed line, run by the turn controller so it outlives the card.
    void say(std::string text, Color colour) const;
    // The red damage flash.
    void flash() const;
    // The swell of a card that heals.
    void swell(Node* card) const;

private:
    FightManager* fight_;
    PlayerStats* player_;
    NodeRef card_;
};

// Cuts a float toward zero; values beyond the integers saturate and NaN gives 0.
int truncateToInt(float value);

}  // namespace mh
