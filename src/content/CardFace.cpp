#include "content/CardFace.h"

#include <vector>

namespace mh {

namespace {

// A face line longer than this runs past the card's three lines, so it says "dmg" for "damage".
constexpr std::size_t kLongestFaceLine = 34;

std::string join(const std::vector<std::string>& parts, const char* between)
{
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : between) + part;
    return text;
}

// The figure alone, as the face shows it after "SC": signed where the effect adds to the player.
std::string figure(CardEffect effect, Roll roll)
{
    const bool adds = effect == CardEffect::Shield || effect == CardEffect::Will;
    return (adds ? "+" : "") + roll.span();
}

std::string facePhrase(const CardKind& kind, CardEffect effect, Roll roll)
{
    switch (effect) {
    case CardEffect::Damage: return roll.span() + (kind.target == CardTarget::AllEnemies ? " to all" : " damage");
    case CardEffect::Fire: return roll.span() + " burn";
    case CardEffect::Poison: return roll.span() + " poison";
    case CardEffect::Shield: return figure(effect, roll) + " shield";
    case CardEffect::Heal: return "heals " + roll.span();
    case CardEffect::Will: return figure(effect, roll) + " will";
    }
    return {};
}

// The details say one turn as one; "1-2 turns" stays plural.
const char* turns(Roll roll) { return roll.from == 1 && roll.to == 1 ? " turn" : " turns"; }

std::string detailsPhrase(const CardKind& kind, CardEffect effect, Roll roll)
{
    switch (effect) {
    case CardEffect::Damage:
        return roll.span() + (kind.target == CardTarget::AllEnemies ? " damage to every enemy" : " damage");
    case CardEffect::Fire: return roll.span() + turns(roll) + " of fire";
    case CardEffect::Poison: return roll.span() + turns(roll) + " of poison";
    case CardEffect::Shield: return figure(effect, roll) + " shield";
    case CardEffect::Heal: return "heals " + roll.span() + " HP";
    case CardEffect::Will: return figure(effect, roll) + " will power";
    }
    return {};
}

void shorten(std::string& line)
{
    for (std::size_t at = line.find(" damage"); at != std::string::npos; at = line.find(" damage", at + 4))
        line.replace(at, 7, " dmg");
}

}  // namespace

CardFace faceOf(const CardKind& kind)
{
    std::vector<std::string> normal, figures, charged;
    for (const auto& e : kind.effects) {
        normal.push_back(facePhrase(kind, e.effect, e.normal));
        figures.push_back(figure(e.effect, e.supercharged));
        charged.push_back(facePhrase(kind, e.effect, e.supercharged));
    }
    CardFace face{std::to_string(kind.cost) + " Will", join(normal, ", ") + " (SC " + join(figures, ", ") + ")",
                  join(charged, ", ")};
    if (face.effect.size() > kLongestFaceLine) {
        shorten(face.effect);
        shorten(face.charged);
    }
    return face;
}

CardFigures figuresOf(const CardKind& kind)
{
    std::vector<std::string> normal, supercharged;
    for (const auto& e : kind.effects) {
        normal.push_back(detailsPhrase(kind, e.effect, e.normal));
        supercharged.push_back(detailsPhrase(kind, e.effect, e.supercharged));
    }
    // One effect after its normal phrase needs only its figure, unless the figure alone says
    // nothing ("+2" of what?).
    if (kind.effects.size() == 1 && kind.effects[0].effect != CardEffect::Shield &&
        kind.effects[0].effect != CardEffect::Will)
        supercharged = {kind.effects[0].supercharged.span()};
    return {join(normal, " and "), join(supercharged, " and ")};
}

}  // namespace mh
