/*
 * Animates a frame by editing its finished draw list, leaving the game's own nodes where they are.
 * Game state is compared with what was noted on the previous frame; a difference stamps a start
 * time, and later frames work out shift, fade or scale from the time since then. The watch steps
 * come before the steps that draw from their findings: enemy strikes are gathered first because a
 * played card travels to them. Pictures of cards are copied as they are drawn, so a card that has
 * gone can still dissolve or travel. Appended pictures come last in the list, and the screen shake
 * after them.
 */
#include "app/Motion.h"

#include "content/CardKind.h"
#include "draw/Palette.h"

#include "platform/Preferences.h"
#include "platform/Services.h"
#include "scene/RectMath.h"
#include "scene/SceneTree.h"
#include "state/AttackScript.h"
#include "state/EnemyStats.h"
#include "state/FightManager.h"
#include "state/PlayerStats.h"
#include "state/TurnStates.h"
#include "state/UseActionCard.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mh {

namespace {

// These durations are compared with differences of tree.time(), so they share its unit.
constexpr double kShake = 0.4;       // a struck card
constexpr double kDealt = 0.35;      // a card of a new floor coming in
constexpr double kDealtStep = 0.08;  // between the cards of one floor
constexpr double kFloat = 0.9;       // a change floating up
constexpr double kDissolve = 0.5;    // a killed card
constexpr double kEase = 0.4;        // a bar to its new value
constexpr double kScreenShake = 0.3;
constexpr double kTravel = 0.35;  // a played card to its target
constexpr double kLunge = 0.4;    // an acting enemy out towards the player and back
constexpr float kLungeDepth = 44;
constexpr int kHeavyHit = 3;  // HP lost at once that shakes the screen
constexpr float kTextSize = 30;

constexpr Color kLoss = palette::Alarm;
constexpr Color kGain = palette::Gain;
constexpr Color kPoison = palette::Poison;
constexpr Color kFire = palette::Fire;
constexpr Color kShield = palette::Steel;

// Neither curve clamps its input: easeOut(2) is back at 0, so callers keep t between 0 and 1.
// Halfway through, easeOut has already reached 0.75 while easeInOut is at 0.5.
float easeOut(double t) { return static_cast<float>(1 - (1 - t) * (1 - t)); }
float easeInOut(double t) { return static_cast<float>(t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t)); }

void moveBy(DrawItem& item, float dx, float dy)
{
    for (Vec2& c : item.corners) c = {c.x + dx, c.y + dy};
}

// The card of `row` that drew the item, if any.
const Node* cardOf(const DrawItem& item, const Node* row)
{
    // Climbs from the drawing node to the ancestor directly under the row, so a label nested deep
    // in a card still counts as that card. An item drawn by the row itself, or one without a node,
    // belongs to no card.
    for (const Node* n = item.node; n; n = n->parent())
        if (n->parent() == row) return n;
    return nullptr;
}

// The middle of the player's HP bar, where what a card does to the player shows.
Vec2 healthBarOf(const Node* player)
{
    const auto* stats = player ? player->get<PlayerStats>() : nullptr;
    const Node* bar = stats && stats->HealthText.node ? stats->HealthText.node->parent() : nullptr;
    return bar ? boxOf(*bar).centre() : Vec2{120, 500};
}

// The row index of the enemy whose turn is being played out, or -1.
int actingEnemy(const FightManager* fight)
{
    if (!fight || !fight->TurnInPlay) return -1;
    // The position found here is later compared with the child index in the enemies' row, so the
    // two orders have to agree.
    for (std::size_t k = 0; k < turn::Enemy.size(); ++k)
        if (fight->CurrentTurn == turn::Enemy[k]) return static_cast<int>(k);
    return -1;
}

}  // namespace

// What was last seen of one enemy. The figures are the baseline for the next frame's comparison,
// and the node is held as a NodeRef because the card outlives its node by the frame in which the
// loss is noticed.
struct Motion::Card {
    NodeRef node;
    int health = 0, poisoned = 0, onFire = 0;
    // Start times far in the past mean that no effect is running: the time since then exceeds
    // every duration.
    double struckAt = -1e9, dealtAt = -1e9, lungedAt = -1e9;
    bool present = false;
    bool hasTurn = true;  // as it stood last frame: a card that skips its move does not lunge
    std::vector<DrawItem> last;  // what it drew last frame: a killed card dissolves from it
    // Only the first `drawn` entries of `last` belong to the latest picture. Entries beyond it are
    // leftovers from a frame that drew more, kept for their storage.
    std::size_t drawn = 0;
};

// One rising figure. Its nodes are owned by labels_, not by this struct, so they must be detached
// there before the struct is dropped.
struct Motion::Floating {
    Node* badge = nullptr;
    Node* label = nullptr;
    Node* icon = nullptr;
    Vec2 at;
    Color colour;
    double start = 0;
};

struct Motion::Fading {
    std::vector<DrawItem> items;
    double start = 0;
};

// A card of the hand, followed so that when it is played its last picture can travel on.
struct Motion::HandCard {
    NodeRef node;
    bool present = false;
    std::vector<DrawItem> last;
    std::size_t drawn = 0;
};

// A played card's last picture on its way; `from` is the centre of that picture and also the point
// it shrinks around.
struct Motion::Travel {
    std::vector<DrawItem> items;
    Vec2 from, to;
    double start = 0;
};

// A horizontal bar's fill as shown, which lags behind its real fill. Going from 1 to 0.5, half of
// kEase after the change, easeOut gives 0.75 and the bar shows 0.625.
struct Motion::Bar {
    NodeRef node;
    float from = 0, to = 0;
    double start = -1e9;
    bool present = false;

    float shown(double now) const
    {
        const double t = (now - start) / kEase;
        return t >= 1 ? to : from + (to - from) * easeOut(std::max(0.0, t));
    }
};

// Defined here, where the nested types are complete, because destroying a unique_ptr to them needs
// their full definition.
Motion::Motion() = default;
Motion::~Motion() = default;

// Expects a freshly built list on each call, since shifts and fades are applied to the items in
// place and would add up on a reused one. busy_ ends up true when some effect changed or added to
// this frame.
void Motion::apply(SceneTree& tree, TextFitCache& texts, AssetCache<SpritePixels>* sprites,
                   std::vector<DrawItem>& items)
{
    busy_ = false;
    const Preferences* prefs = tree.services().prefs;
    level_ = motionLevelFrom(prefs ? prefs->getInt(kMotionLevelKey) : 0);
    Node* player = tree.findWithTag("Player");
    // Less motion means no red flash over the whole screen at a blow either; the figures say it.
    if (level_ != MotionLevel::Full && player)
        if (const Node* cover = player->child("Cover"))
            std::erase_if(items, [cover](const DrawItem& item) { return item.node == cover; });
    if (level_ == MotionLevel::Off) {
        // Nothing is followed: turned on again, it starts from what then stands.
        cards_.clear();
        floating_.clear();
        fading_.clear();
        bars_.clear();
        hand_.clear();
        travel_.clear();
        acting_ = -1;
        working_ = false;
        while (labels_.childCount() > 0) labels_.child(labels_.childCount() - 1)->detach();
        // With seen_ false, the next pass that follows things takes enemies in without dealing
        // them and floats no figures.
        seen_ = false;
        return;
    }
    const double now = tree.time();
    const auto* fight = player ? player->get<FightManager>() : nullptr;
    Node* row = fight && fight->Enemies ? fight->Enemies.get() : nullptr;
    Node* hand = fight && fight->HUD ? fight->HUD->child("ActionCards") : nullptr;
    const int acting = actingEnemy(fight);
    // The acting index is passed on only in the frame it changes. When it goes from -1 to 1 the
    // call gets 1, and on the next frame -1, so an enemy lunges once per turn instead of
    // restarting its lunge each frame.
    watchEnemies(row, acting != acting_ ? acting : -1, now);
    acting_ = acting;
    watchPlayer(player, now);
    moveCards(items, row, now);
    watchHand(items, hand, fight, now);
    easeBars(items, now);
    drawFading(items, now);
    drawTravel(items, now);
    drawFloating(items, texts, sprites, now);
    // Has to stay last, so that the dissolving, travelling and floating pictures shake along with
    // the rest.
    shakeScreen(items, now);
    seen_ = true;
}

// Adds a plate, a figure and, if named, an icon to the private labels_ tree, in that order so that
// the plate lies underneath. They get their place and opacity in drawFloating. Nothing is added
// before a first frame has been seen, as there is no earlier state to have changed from.
void Motion::floatUp(const std::string& text, Color colour, const std::string& icon, Vec2 at, double now)
{
    if (!seen_) return;
    auto f = std::make_unique<Floating>();
    f->at = at;
    f->colour = colour;
    f->start = now;
    // A dark plate under the figure, so it reads over any picture.
    f->badge = labels_.addChild(std::make_unique<Node>("ChangePlate"));
    f->badge->addImage().sprite = "UI/Badge";
    f->label = labels_.addChild(std::make_unique<Node>("Change"));
    Text& t = f->label->addText();
    t.text = text;
    t.fontSize = kTextSize;
    t.bold = true;
    t.decoration = true;
    if (!icon.empty()) {
        f->icon = labels_.addChild(std::make_unique<Node>("ChangeIcon"));
        f->icon->addImage().sprite = icon;
    }
    floating_.push_back(std::move(f));
}

// Compares the row with the followed cards, starts their effects and fills strikes_ with the
// points hit in this frame. It must run before moveCards, because a vanished card dissolves from
// the picture recorded on the previous frame.
void Motion::watchEnemies(Node* row, int acting, double now)
{
    strikes_.clear();
    for (auto& card : cards_) card->present = false;
    for (std::size_t i = 0; row && i < row->childCount(); ++i) {
        Node* node = row->child(i);
        const auto* enemy = node->get<EnemyStats>();
        // A card marked for destruction counts as gone although it is still in the row, so its
        // dissolve starts at once.
        if (!enemy || node->destroyRequested()) continue;
        auto it = std::find_if(cards_.begin(), cards_.end(), [&](const auto& c) { return c->node == node; });
        if (it == cards_.end()) {
            auto card = std::make_unique<Card>();
            card->node = node;
            card->health = enemy->Health;
            card->poisoned = enemy->Poisoned;
            card->onFire = enemy->OnFire;
            card->hasTurn = enemy->HasTurn;
            // Later cards start later: the one at index 2 begins 0.16 after the one at index 0.
            // Until its time comes, moveCards keeps the card invisible.
            if (seen_) card->dealtAt = now + kDealtStep * static_cast<double>(i);
            card->present = true;
            cards_.push_back(std::move(card));
            continue;
        }
        Card& card = **it;
        card.present = true;
        // Health counts in both directions, but poison and fire only when they grow; their wearing
        // off is neither a strike nor worth a figure.
        const bool changed =
            enemy->Health != card.health || enemy->Poisoned > card.poisoned || enemy->OnFire > card.onFire;
        const Vec2 over = changed ? boxOf(*node).corner(0.5f, 0.55f) : Vec2{};
        if (changed) strikes_.push_back(over);
        // Must be tested before hasTurn is refreshed on the next line, as the turn may already be
        // marked as spent in this frame.
        if (static_cast<int>(i) == acting && card.hasTurn && seen_) card.lungedAt = now;
        card.hasTurn = enemy->HasTurn;
        // The figure is the difference since the last frame: from 7 to 4 it reads \"-3\", and
        // several blows within one frame show as one sum.
        if (enemy->Health < card.health) {
            card.struckAt = now;
            floatUp("-" + std::to_string(card.health - enemy->Health), kLoss, "", over, now);
        } else if (enemy->Health > card.health) {
            floatUp("+" + std::to_string(enemy->Health - card.health), kGain, "Icons/Health", over, now);
        }
        // Set 40 lower than the health figure, so that both can be read when one card causes both.
        if (enemy->Poisoned > card.poisoned)
            floatUp("+" + std::to_string(enemy->Poisoned - card.poisoned), kPoison, "Icons/Poison",
                    {over.x, over.y - 40}, now);
        if (enemy->OnFire > card.onFire)
            floatUp("+" + std::to_string(enemy->OnFire - card.onFire), kFire, "Icons/Fire", {over.x, over.y - 40}, now);
        card.health = enemy->Health;
        card.poisoned = enemy->Poisoned;
        card.onFire = enemy->OnFire;
    }
    // A card gone from the row was killed (or the floor was left): it dissolves where it stood.
    for (auto it = cards_.begin(); it != cards_.end();) {
        Card& card = **it;
        if (card.present) {
            ++it;
            continue;
        }
        // A card that was never drawn has no picture to dissolve, and is simply forgotten.
        if (seen_ && card.drawn > 0) {
            auto fading = std::make_unique<Fading>();
            // Copies the valid front part only. The node pointers are cleared below because these
            // items outlive the node, and later steps would follow the pointer.
            fading->items.assign(card.last.begin(), card.last.begin() + static_cast<std::ptrdiff_t>(card.drawn));
            for (DrawItem& item : fading->items) {
                item.node = nullptr;  // the node is gone
                item.passing = true;
            }
            fading->start = now;
            // The killing blow took what health it had left; the card is gone before it is seen.
            const auto& face = fading->items.front().corners;
            // The same height as for a living card, 55% of the way up, taken from the picture
            // since the node can no longer be measured. Corners at y 100 and 300 give 210.
            const Vec2 over{(face[0].x + face[2].x) / 2, face[0].y + (face[2].y - face[0].y) * 0.55f};
            if (card.health > 0) floatUp("-" + std::to_string(card.health), kLoss, "", over, now);
            strikes_.push_back(over);
            fading_.push_back(std::move(fading));
        }
        it = cards_.erase(it);
    }
}

// Floats up changes in the player's health and shield. Losing sight of the player forgets the
// baseline, so whoever is found next is noted afresh.
void Motion::watchPlayer(Node* player, double now)
{
    const auto* stats = player ? player->get<PlayerStats>() : nullptr;
    if (!stats) {
        player_ = {};
        return;
    }
    // A different player node only sets the baseline; otherwise the step from the old player's
    // health to the new one's would show as a gain or a blow.
    if (!(player_ == player)) {
        player_ = player;
        health_ = stats->Health;
        shield_ = stats->Shield;
        return;
    }
    if (stats->Health == health_ && stats->Shield == shield_) return;
    const Node* bar = stats->HealthText.node ? stats->HealthText.node->parent() : nullptr;
    // Over the bar's left end, clear of its figures: the change rises into the feed's band.
    const Vec2 over = bar ? boxOf(*bar).corner(0.12f, 1.6f) : Vec2{120, 560};
    if (stats->Health < health_) {
        floatUp("-" + std::to_string(health_ - stats->Health), kLoss, "Icons/Health", over, now);
        // Only health lost counts: a drop from 10 to 7 shakes the screen, while a loss of shield
        // alone does not.
        if (health_ - stats->Health >= kHeavyHit) heavyHitAt_ = now;
    } else if (stats->Health > health_) {
        floatUp("+" + std::to_string(stats->Health - health_), kGain, "Icons/Health", over, now);
    }
    if (stats->Shield != shield_) {
        const int d = stats->Shield - shield_;
        // Placed 150 to the right, so a blow that costs both shield and health shows two separate
        // figures.
        floatUp((d > 0 ? "+" : "-") + std::to_string(std::abs(d)), kShield, "Icons/Shield", {over.x + 150, over.y},
                now);
    }
    health_ = stats->Health;
    shield_ = stats->Shield;
}

// Applies shake, lunge and deal to the items of the enemy cards, then records each result. One
// card's items all get the same shift, so it moves as a whole, and effects that overlap add up.
void Motion::moveCards(std::vector<DrawItem>& items, Node* row, double now)
{
    if (!row || cards_.empty()) return;
    for (auto& card : cards_) card->drawn = 0;
    const bool full = level_ == MotionLevel::Full;
    for (DrawItem& item : items) {
        const Node* node = cardOf(item, row);
        if (!node) continue;
        auto it = std::find_if(cards_.begin(), cards_.end(), [&](const auto& c) { return c->node == node; });
        if (it == cards_.end()) continue;
        Card& card = **it;
        const double struck = now - card.struckAt, dealt = now - card.dealtAt;
        if (full && struck >= 0 && struck < kShake) {
            const double fade = 1 - struck / kShake;
            // A sideways swing of at most 10 that dies away: at 0.2, half of kShake, the limit is
            // 5.
            moveBy(item, static_cast<float>(10 * fade * std::sin(2 * std::numbers::pi * 14 * struck)), 0);
            busy_ = true;
        }
        if (const double lunge = now - card.lungedAt; full && lunge >= 0 && lunge < kLunge) {
            // Out towards the player fast, back to its place slower.
            const double u = lunge / kLunge;
            // The two parts meet at u = 0.3, where both give 1 and the card is the full 44 below
            // its place.
            const float out = u < 0.3 ? easeOut(u / 0.3) : 1 - easeInOut((u - 0.3) / 0.7);
            moveBy(item, 0, -kLungeDepth * out);
            busy_ = true;
        }
        if (dealt < kDealt) {
            // A negative time means the card is still waiting for its turn in the deal, so it
            // stays fully transparent. The fade also runs at a reduced level; only the slide from
            // above needs full motion.
            const float t = dealt < 0 ? 0.0f : easeOut(dealt / kDealt);
            if (full) moveBy(item, 0, 90 * (1 - t));
            item.color.a *= t;
            busy_ = true;
        }
        // Kept in place, strings and all, so following a card costs no allocation.
        if (card.drawn < card.last.size()) card.last[card.drawn] = item;
        else card.last.push_back(item);
        // Recorded after the shifts, so a card killed in mid-motion dissolves from where it was
        // last seen.
        ++card.drawn;
    }
}

// Follows the cards of the hand and sends a played one on its way. It relies on strikes_ from this
// frame's watchEnemies, and on the pictures taken in the previous frame, which it replaces only at
// its end.
void Motion::watchHand(std::vector<DrawItem>& items, Node* hand, const FightManager* fight, double now)
{
    // A play begins the frame the turn turns to playing out; the card played leaves the hand then.
    const bool working = fight && fight->CurrentTurn == turn::PlayerWorking;
    // True only in the frame the turn enters PlayerWorking. Cards that leave the hand at another
    // time, or with less than full motion, are dropped without travelling.
    const bool played = working && !working_ && seen_ && level_ == MotionLevel::Full;
    working_ = working;
    for (auto& card : hand_) card->present = false;
    for (std::size_t i = 0; hand && i < hand->childCount(); ++i) {
        Node* node = hand->child(i);
        if (node->destroyRequested() || !node->get<UseActionCard>()) continue;
        auto it = std::find_if(hand_.begin(), hand_.end(), [&](const auto& c) { return c->node == node; });
        if (it != hand_.end()) {
            (*it)->present = true;
            continue;
        }
        auto card = std::make_unique<HandCard>();
        card->node = node;
        card->present = true;
        hand_.push_back(std::move(card));
    }
    bool left = false;
    for (auto it = hand_.begin(); it != hand_.end();) {
        HandCard& card = **it;
        if (card.present) {
            ++it;
            continue;
        }
        if (played && card.drawn > 0) {
            auto travel = std::make_unique<Travel>();
            travel->items.assign(card.last.begin(), card.last.begin() + static_cast<std::ptrdiff_t>(card.drawn));
            // The box around all corners of all items, so that the centre is that of the whole
            // card and not of its first picture.
            Vec2 lo = travel->items.front().corners[0], hi = lo;
            for (DrawItem& item : travel->items) {
                item.node = nullptr;  // the card is gone from the hand
                item.passing = true;
                for (const Vec2& c : item.corners) {
                    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
                    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
                }
            }
            travel->from = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
            // To what it changed: the enemies it struck, or the player's bar for a card played on the player.
            const auto* attack = fight->node()->get<AttackScript>();
            // The node may already be gone; the kind is then unknown and the strikes alone decide
            // the target.
            const CardKind* kind = attack && card.node ? attack->kindOf(card.node.get()) : nullptr;
            // A card aimed at the player goes to the player's bar even if an enemy changed in the
            // same frame. Otherwise the strikes are averaged: hits at x 200 and 400 send the card
            // to 300.
            if (!strikes_.empty() && !(kind && kind->target == CardTarget::Self)) {
                Vec2 sum{0, 0};
                for (const Vec2& p : strikes_) sum = {sum.x + p.x, sum.y + p.y};
                const float n = static_cast<float>(strikes_.size());
                travel->to = {sum.x / n, sum.y / n};
            } else {
                travel->to = healthBarOf(fight->node());
            }
            travel->start = now;
            travel_.push_back(std::move(travel));
            left = true;
        }
        it = hand_.erase(it);
    }
    // The played card is still in the tree this frame; it is drawn travelling, not in its slot.
    if (left)
        std::erase_if(items, [hand](const DrawItem& item) {
            const Node* card = cardOf(item, hand);
            return card && card->destroyRequested();
        });
    // The counts are reset only now, since the leaving cards above still needed theirs.
    for (auto& card : hand_) card->drawn = 0;
    if (!hand || hand_.empty()) return;
    for (const DrawItem& item : items) {
        const Node* node = cardOf(item, hand);
        if (!node) continue;
        auto it = std::find_if(hand_.begin(), hand_.end(), [&](const auto& c) { return c->node == node; });
        if (it == hand_.end()) continue;
        HandCard& card = **it;
        // Kept in place like an enemy card's, so following the hand costs no allocation.
        if (card.drawn < card.last.size()) card.last[card.drawn] = item;
        else card.last.push_back(item);
        ++card.drawn;
    }
}

// Draws the played cards on their way, shrinking to 0.45 of their size. They stay opaque for the
// first 70% of the trip and then fade, to half at t = 0.85.
void Motion::drawTravel(std::vector<DrawItem>& items, double now)
{
    std::erase_if(travel_, [&](const auto& t) { return now - t->start >= kTravel; });
    for (const auto& travel : travel_) {
        const double t = (now - travel->start) / kTravel;
        const float e = easeInOut(std::max(0.0, t));
        const Vec2 at{travel->from.x + (travel->to.x - travel->from.x) * e,
                      travel->from.y + (travel->to.y - travel->from.y) * e};
        const float scale = 1 - 0.55f * e;
        const float alpha = t < 0.7 ? 1.0f : static_cast<float>(1 - (t - 0.7) / 0.3);
        // Works on a copy: position, scale and opacity are computed from the original picture each
        // frame, and would compound if it were changed.
        for (DrawItem item : travel->items) {
            for (Vec2& c : item.corners)
                c = {at.x + (c.x - travel->from.x) * scale, at.y + (c.y - travel->from.y) * scale};
            item.color.a *= alpha;
            items.push_back(std::move(item));
        }
        busy_ = true;
    }
}

// Lets drawn bars glide to a new fill. The list already holds each bar cut to its real fill, so
// the quad is stretched or shortened from there.
void Motion::easeBars(std::vector<DrawItem>& items, double now)
{
    for (auto& bar : bars_) bar->present = false;
    for (DrawItem& item : items) {
        if (item.kind == DrawItem::Kind::TextLine || item.letter || !item.node) continue;
        const Image* image = item.node->image();
        if (!image || image->fillMethod != FillMethod::Horizontal) continue;
        const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
        auto it = std::find_if(bars_.begin(), bars_.end(), [&](const auto& b) { return b->node == item.node; });
        if (it == bars_.end()) {
            auto bar = std::make_unique<Bar>();
            bar->node = const_cast<Node*>(item.node);
            // A bar seen for the first time starts at its real fill and does not grow from
            // nothing.
            bar->from = bar->to = fill;
            bar->present = true;
            bars_.push_back(std::move(bar));
            continue;
        }
        Bar& bar = **it;
        bar.present = true;
        if (fill != bar.to) {
            // Starts from what is on show at this moment, so a second change halfway causes no
            // jump. It has to be read before `to` and `start` are overwritten.
            bar.from = bar.shown(now);
            bar.to = fill;
            bar.start = now;
        }
        const float shown = bar.shown(now);
        // An empty bar has no width to scale and would divide by zero, so a bar that reaches 0
        // empties at once.
        if (shown == fill || fill <= 0) continue;
        busy_ = true;
        // With a real fill of 0.5 and 0.75 on show, r is 1.5 and a quad 100 wide is drawn 150
        // wide. Corners 0 and 3 stay put, and the texture edge moves by the same ratio so the
        // picture is not squeezed.
        const float r = shown / fill;
        auto& c = item.corners;
        c[1] = {c[0].x + (c[1].x - c[0].x) * r, c[0].y + (c[1].y - c[0].y) * r};
        c[2] = {c[3].x + (c[2].x - c[3].x) * r, c[3].y + (c[2].y - c[3].y) * r};
        item.uv[2] = item.uv[0] + (item.uv[2] - item.uv[0]) * r;
    }
    // A bar not drawn this frame is forgotten; when it returns it shows its real fill directly.
    std::erase_if(bars_, [](const auto& b) { return !b->present; });
}

// Draws the killed cards fading out evenly, rising by up to 40 at full motion. Finished ones are
// removed first, so t stays below 1 and the opacity above 0.
void Motion::drawFading(std::vector<DrawItem>& items, double now)
{
    const bool full = level_ == MotionLevel::Full;
    std::erase_if(fading_, [&](const auto& f) { return now - f->start >= kDissolve; });
    for (const auto& f : fading_) {
        const double t = (now - f->start) / kDissolve;
        for (DrawItem item : f->items) {
            item.color.a *= static_cast<float>(1 - t);
            if (full) moveBy(item, 0, static_cast<float>(40 * t));
            items.push_back(std::move(item));
        }
        busy_ = true;
    }
}

void Motion::drawFloating(std::vector<DrawItem>& items, TextFitCache& texts, AssetCache<SpritePixels>* sprites,
                          double now)
{
    for (auto it = floating_.begin(); it != floating_.end();) {
        Floating& f = **it;
        if (now - f.start < kFloat) {
            ++it;
            continue;
        }
        // The nodes must leave labels_ before the record goes, or they would go on being drawn
        // with nothing left to move or remove them.
        f.badge->detach();
        f.label->detach();
        if (f.icon) f.icon->detach();
        it = floating_.erase(it);
    }
    if (floating_.empty()) return;
    busy_ = true;
    const bool full = level_ == MotionLevel::Full;
    for (const auto& f : floating_) {
        const double t = (now - f->start) / kFloat;
        // At half time a figure has risen 45 of its 60 and only then begins to fade. With less
        // motion it stays in place and just fades.
        const float rise = full ? 60 * easeOut(t) : 0;
        const float alpha = t < 0.5 ? 1.0f : static_cast<float>(1 - (t - 0.5) / 0.5);
        const float y = f->at.y + rise;
        // [icon] figure on one plate, centred over the point.
        const float left = f->icon ? f->at.x - 64 : f->at.x - 40;
        auto place = [](Node* n, float x0, float y0, float x1, float y1) {
            // Both anchors sit on the same corner, so the offsets alone set the position and size.
            n->rect.anchorMin = n->rect.anchorMax = {0, 0};
            n->rect.offsetMin = {x0, y0};
            n->rect.offsetMax = {x1, y1};
        };
        place(f->badge, left, y - 24, f->at.x + 44, y + 24);
        f->badge->image()->color = {1, 1, 1, alpha * 0.9f};
        place(f->label, f->icon ? f->at.x - 24 : f->at.x - 36, y - 20, f->at.x + 40, y + 20);
        f->label->text()->color = {f->colour.r, f->colour.g, f->colour.b, alpha};
        if (f->icon) {
            place(f->icon, left + 8, y - 16, left + 40, y + 16);
            f->icon->image()->color = {1, 1, 1, alpha};
        }
    }
    // The labels form a tree of their own, so they get a separate list, which is appended to lie
    // over the game's pictures.
    buildDrawList(labels_, texts, sprites, labelItems_);
    for (const DrawItem& item : labelItems_) {
        items.push_back(item);
        items.back().passing = true;
    }
}

// Shifts the whole list by one offset that shrinks to nothing over kScreenShake. The two
// directions swing at different rates, 20 and 26, so the picture does not just slide along one
// line.
void Motion::shakeScreen(std::vector<DrawItem>& items, double now)
{
    const double t = now - heavyHitAt_;
    if (level_ != MotionLevel::Full || t < 0 || t >= kScreenShake) return;
    const double fade = 1 - t / kScreenShake;
    const float dx = static_cast<float>(6 * fade * std::sin(2 * std::numbers::pi * 20 * t));
    const float dy = static_cast<float>(4 * fade * std::sin(2 * std::numbers::pi * 26 * t + 1));
    for (DrawItem& item : items) moveBy(item, dx, dy);
    busy_ = true;
}

}  // namespace mh
