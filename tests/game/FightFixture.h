#pragma once

#include "state/AttackScript.h"
#include "state/EnemyStats.h"
#include "state/FightManager.h"
#include "state/PlayerStats.h"
#include "state/UseActionCard.h"
#include "support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mh::test {

// What the next launch finds: the same store, handed to a freshly started game scene.
inline std::unique_ptr<Preferences> sameStore(const Preferences& prefs)
{
    auto copy = std::make_unique<MemoryPreferences>();
    copy->replaceAll(prefs.values());
    return copy;
}

// The draw of 1 to 29 that deals each kind on an ordinary floor.
inline int drawFor(const std::string& kind)
{
    static const std::map<std::string, int> draws = {{"Slime", 1},     {"Skeleton", 9}, {"Sucker", 13},
                                                     {"Assassin", 15}, {"Troll", 19},   {"Fireling", 20},
                                                     {"Zombie", 24},   {"Ghost", 26},   {"HugeRat", 29}};
    return draws.at(kind);
}

// Stands between the game and the scripted draws, noting each range asked for: integers as the
// inclusive pair (lowest, highest), reals as they were asked.
class RangeLog final : public Random {
public:
    explicit RangeLog(Random& draws) : draws_(draws) {}
    int range(int minInclusive, int maxExclusive) override
    {
        ints.emplace_back(minInclusive, maxExclusive - 1);
        return draws_.range(minInclusive, maxExclusive);
    }
    float range(float minInclusive, float maxInclusive) override
    {
        reals.emplace_back(minInclusive, maxInclusive);
        return draws_.range(minInclusive, maxInclusive);
    }
    void reseed(std::uint64_t seed) override { draws_.reseed(seed); }

    std::vector<std::pair<int, int>> ints;
    std::vector<std::pair<float, float>> reals;

private:
    Random& draws_;
};

// The real game scene, started on a fresh store, with handles on the player node's behaviours and
// every feed line recorded as it starts.
class Fight : public Headless {
public:
    // Stores given here are what an earlier launch left, as the next launch finds them.
    // `assets`: another asset folder (a copy with kinds of its own).
    explicit Fight(std::unique_ptr<Preferences> prefs = nullptr, std::unique_ptr<Records> records = nullptr,
                   std::filesystem::path assets = defaultAssetFolder())
        : Headless(std::move(prefs), std::move(records), std::move(assets))
    {
        session->services().feedLog = [this](const std::string& line) { feed.push_back(line); };
        start("Game");
    }

    ~Fight()
    {
        if (ranges_) session->services().random = session->services().presentation = &random();
    }

    std::vector<std::string> feed;

    // From here on every draw the game asks for is noted in the log returned.
    RangeLog& logRanges()
    {
        ranges_ = std::make_unique<RangeLog>(random());
        session->services().random = session->services().presentation = ranges_.get();
        return *ranges_;
    }

    Node* player() { return node("Player"); }
    FightManager& fm() { return *player()->get<FightManager>(); }
    PlayerStats& stats() { return *player()->get<PlayerStats>(); }
    AttackScript& attack() { return *player()->get<AttackScript>(); }
    Node* row() { return node("Player/Enemies"); }
    Node* hand() { return node("Player/HUD/ActionCards"); }
    Node* enemyNode(std::size_t i) { return living(row()).at(i); }
    EnemyStats& enemy(std::size_t i) { return *enemyNode(i)->get<EnemyStats>(); }
    const std::string& label(const std::string& path) { return node(path)->text()->text; }

    // Taps the gear, as a player opens the settings.
    void openSettings()
    {
        tap("Player/OpenSettings");
        ASSERT_TRUE(node("Settings")->activeSelf());
    }

    // Runs the first frame and deals floor 0 with exactly these kinds (one to three of them).
    void begin(const std::vector<std::string>& kinds)
    {
        frames(1);
        random().pushInt(static_cast<int>(kinds.size()));
        for (const auto& kind : kinds) random().pushInt(drawFor(kind));
        seconds(2.1);
        feed.clear();
    }

    // Puts the card `name` in place of the card now at `slot` (counted among the cards that stay)
    // and lets the old one go. The new card's own index follows the slot's tilt.
    Node* give(std::size_t slot, const std::string& name)
    {
        Node* card = attack().NewCard(name, living(hand()).at(slot));
        frames(1);
        return card;
    }

    // The children of `parent` that stay after this frame's destructions.
    static std::vector<Node*> living(Node* parent)
    {
        std::vector<Node*> out;
        for (std::size_t i = 0; i < parent->childCount(); ++i)
            if (!parent->child(i)->destroyRequested()) out.push_back(parent->child(i));
        return out;
    }

private:
    std::unique_ptr<RangeLog> ranges_;
};

}  // namespace mh::test
