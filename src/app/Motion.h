#pragma once

#include "draw/DrawList.h"
#include "frontend/MotionSetting.h"
#include "scene/Node.h"
#include "scene/NodeRef.h"

#include <limits>
#include <memory>
#include <vector>

namespace mh {

class SceneTree;
class FightManager;

// Motion that tells what happened, drawn over the frame's draw list: a played card travels to its
// target, an enemy lunges when it acts, a struck card shakes and the change floats up over it, a
// killed card dissolves, a new floor's cards are dealt in, the bars
// ease to their new values and a heavy blow shakes the screen. It reads the tree and never writes
// it, so the rules, the random draws and the feed are the same whatever the level.
class Motion {
public:
    Motion();
    ~Motion();
    Motion(const Motion&) = delete;
    Motion& operator=(const Motion&) = delete;

    // Follows what changed in the tree since the last call and draws it into `items`, the frame
    // just built from that tree, at the level the store's "MotionLevel" sets.
    void apply(SceneTree& tree, TextFitCache& texts, AssetCache<SpritePixels>* sprites, std::vector<DrawItem>& items);

    // Seconds until it next moves anything: 0 while something moves, infinity when all is still.
    double secondsUntilDue() const { return busy_ ? 0.0 : std::numeric_limits<double>::infinity(); }

private:
    struct Card;
    struct Floating;
    struct Fading;
    struct Bar;
    struct HandCard;
    struct Travel;

    void watchEnemies(Node* row, int acting, double now);
    void watchHand(std::vector<DrawItem>& items, Node* hand, const FightManager* fight, double now);
    void drawTravel(std::vector<DrawItem>& items, double now);
    void watchPlayer(Node* player, double now);
    void floatUp(const std::string& text, Color colour, const std::string& icon, Vec2 at, double now);
    void moveCards(std::vector<DrawItem>& items, Node* row, double now);
    void easeBars(std::vector<DrawItem>& items, double now);
    void drawFloating(std::vector<DrawItem>& items, TextFitCache& texts, AssetCache<SpritePixels>* sprites, double now);
    void drawFading(std::vector<DrawItem>& items, double now);
    void shakeScreen(std::vector<DrawItem>& items, double now);

    MotionLevel level_ = MotionLevel::Full;
    bool seen_ = false;  // the first frame only learns what stands, it animates nothing
    bool busy_ = false;
    std::vector<std::unique_ptr<Card>> cards_;
    std::vector<std::unique_ptr<Floating>> floating_;
    std::vector<std::unique_ptr<Fading>> fading_;
    std::vector<std::unique_ptr<Bar>> bars_;
    std::vector<std::unique_ptr<HandCard>> hand_;
    std::vector<std::unique_ptr<Travel>> travel_;
    std::vector<Vec2> strikes_;  // where enemies were changed this frame: a played card's goal
    int acting_ = -1;            // the row index of the enemy whose turn is in play
    bool working_ = false;       // the player's play was being played out last frame
    NodeRef player_;
    int health_ = 0, shield_ = 0;
    double heavyHitAt_ = -1e9;
    Node labels_{"Motion"};  // the floating figures' own nodes, outside the game's tree
    std::vector<DrawItem> labelItems_;
};

}  // namespace mh
