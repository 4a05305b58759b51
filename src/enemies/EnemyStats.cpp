#include "state/EnemyStats.h"

#include "draw/Palette.h"
#include "enemies/EnemyRewards.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "scene/BehaviourRegistry.h"
#include "scene/SceneTree.h"
#include "state/AttackScript.h"
#include "state/FightManager.h"
#include "state/PlayerStats.h"
#include "state/TurnStates.h"

namespace mh {

MH_REGISTER_BEHAVIOUR(EnemyStats)

namespace {

// The card's parent is the enemy row and its parent the player node.
Node* playerOf(const Node* card)
{
    Node* row = card->parent();
    return row ? row->parent() : nullptr;
}

float randomPitch(Random& random) { return static_cast<float>(random.range(75, 125)) / 100.0f; }

}  // namespace

void EnemyStats::fields(FieldVisitor& v)
{
    v("Kind", Kind);
    v("Health", Health);
    v("MaxHealth", MaxHealth);
    v("Boss", Boss);
    v("HasTurn", HasTurn);
    v("FireResistance", FireResistance);
    v("WaterResistance", WaterResistance);
    v("PoisonResistance", PoisonResistance);
    v("WindResistance", WindResistance);
    v("Poisoned", Poisoned);
    v("OnFire", OnFire);
    v("BaseXP", BaseXP);
    v("Ultimate", Ultimate);
}

void EnemyStats::methods(MethodVisitor& v)
{
    v.method("TakeDamage", [this](const Value& a) { TakeDamage(valueAsInt(a)); });
}

void EnemyStats::start()
{
    if (Button* button = node()->button()) button->onClick.addListener(node(), [this] { TargetThis(); });
}

std::string EnemyStats::displayName() const
{
    Node* name = node()->child("CardName");
    return name && name->text() ? name->text()->text : node()->name();
}

void EnemyStats::TakeDamage(int Amount)
{
    Health -= Amount;
    if (Health < 1) return;
    if (AudioSource* hurt = node()->audio()) {
        // Whole tens of damage raise the volume: a blow of 1 to 9 plays at 0.1, 10 to 19 at 1.1.
        hurt->volume = static_cast<float>(Amount / 10) + 0.1f;  // NOLINT(bugprone-integer-division)
        hurt->pitch = randomPitch(presentationRandom(services()));
        node()->playAudio();
    }
}

void EnemyStats::TargetThis()
{
    Node* player = playerOf(node());
    auto* attack = player ? player->get<AttackScript>() : nullptr;
    auto* fight = player ? player->get<FightManager>() : nullptr;
    if (!attack || !fight) return;
    if (attack->Target == node()) attack->Target = {};
    else if (fight->CurrentTurn == turn::Player) attack->Target = node();
}

Sequence EnemyStats::GrowThis(NodeRef card, int Negative)
{
    const float step = static_cast<float>(Negative) * 0.04f;
    co_await seconds(0.01);
    for (float sign : {-1.0f, 1.0f}) {
        for (int i = 0; i < 5; ++i) {
            if (!card) continue;
            card->rect.scale.x += sign * step;
            card->rect.scale.y += sign * step;
            co_await seconds(0.01);
        }
    }
}

double EnemyStats::secondsUntilDue() { return Health < 1 ? 0 : dryRun().secondsUntilDue(); }

// The health label is written before the death's line and rewards, as a player would read it.
void EnemyStats::refresh(Refresh& r)
{
    Node* healthLabel = node()->child("Health");
    Text* healthText = healthLabel ? healthLabel->text() : nullptr;
    if (healthText) r.setJoined(healthText->text, Health, "/", MaxHealth, " HP");

    if (Health < 1 && r.writes()) die();

    if (Node* fire = node()->child("Fire"); fire && fire->image())
        r.set(fire->image()->color, palette::withAlpha(palette::Plain, static_cast<float>(OnFire) / 5.0f));
    if (Node* poison = node()->child("Poison"); poison && poison->image())
        r.set(poison->image()->color, palette::withAlpha(palette::Plain, static_cast<float>(Poisoned) / 3.0f));
    if (MaxHealth == 0 && healthText) r.setJoined(healthText->text, Health, " HP");

    Node* player = playerOf(node());
    auto* attack = player ? player->get<AttackScript>() : nullptr;
    bool targeted = attack && attack->Target == node();
    if (Image* face = node()->image())
        r.set(face->color, Boss ? palette::Blight : targeted ? palette::Hover : palette::Plain);
    // The faint tint alone is easy to miss on a phone, so the card also lights its own frame.
    if (Node* marker = node()->child("Targeted"); marker && marker->image())
        r.set(marker->image()->color.a, targeted ? 1.0f : 0.0f);
}

void EnemyStats::die()
{
    Node* player = playerOf(node());
    if (Node* died = player ? findPath(player, "Music/EnemyDied") : nullptr; died && died->audio()) {
        died->audio()->pitch = randomPitch(presentationRandom(services()));
        died->playAudio();
    }
    // Started on the player node so the line outlives this card, removed at the end of the frame.
    if (auto* stats = player ? player->get<PlayerStats>() : nullptr)
        stats->startSequence(PlayerStats::Action(&tree(), node()->name() + " has died!", feed::Green));
    giveRewards(*this);
    tree().destroy(node());
}

}  // namespace mh
