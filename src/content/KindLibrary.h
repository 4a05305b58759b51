#pragma once

#include "content/CardKind.h"
#include "content/CrossbowKind.h"
#include "content/EnemyKind.h"
#include "content/ItemKind.h"
#include "content/LootTable.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace mh {

// Every kind of card, enemy, crossbow and item the game knows, read from their records:
// assets/kinds/cards/*.json, enemies/*.json, crossbows/*.json and items/*.json, one record a file,
// named by its id; and the tables that name items: what enemies leave (loot.json) and what the
// shop's restoratives are (shop.json). The rules play the records' vocabulary; they never look at
// a shown name.
class KindLibrary {
public:
    // Reads every record under `directory`. A record the game cannot play (a missing or unknown
    // field, a word outside the vocabulary, a bad figure) throws SceneError naming its file and field.
    static std::shared_ptr<const KindLibrary> load(const std::filesystem::path& directory);

    const CardKind* card(std::string_view id) const;
    const EnemyKind* enemy(std::string_view id) const;
    const CrossbowKind* crossbow(std::string_view id) const;
    const ItemKind* item(std::string_view id) const;
    const std::vector<CardKind>& cards() const { return cards_; }
    const std::vector<EnemyKind>& enemies() const { return enemies_; }
    const std::vector<CrossbowKind>& crossbows() const { return crossbows_; }
    const std::vector<ItemKind>& items() const { return items_; }

    // The kind an ordinary floor places for a draw from 1 to spawnDraws(); none outside that.
    const EnemyKind* spawnedBy(int draw) const;
    int spawnDraws() const { return spawnDraws_; }
    // The kind a boss floor places.
    const EnemyKind* boss() const;

    const LootTable& loot() const { return loot_; }
    // The restorative the shop sells under `type`; none for a type it does not sell.
    const Restorative* restorative(std::string_view type) const;

private:
    std::vector<CardKind> cards_;
    std::vector<EnemyKind> enemies_;
    std::vector<CrossbowKind> crossbows_;
    std::vector<ItemKind> items_;
    int spawnDraws_ = 0;
    LootTable loot_;
    std::vector<Restorative> restoratives_;
};

}  // namespace mh
