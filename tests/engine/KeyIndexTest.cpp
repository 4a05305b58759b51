#include "platform/KeyIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace mh {
namespace {

using Map = std::map<std::string, int, std::less<>>;

// Hashes that make keys collide, so that probing past equal hashes and closing the gaps that
// removals leave is exercised on every step, not only when the real hash happens to collide.
std::uint64_t oneHomeForAll(std::string_view) { return 0; }
std::uint64_t lastSlotForAll(std::string_view) { return ~std::uint64_t{0}; }  // every run wraps around
std::uint64_t byFirstLetter(std::string_view key) { return key.empty() ? 0 : std::uint64_t{0xF0} << 56 | key[0]; }

// Every key ever used, in and out of the map: each must be found exactly where the map has it.
template <std::uint64_t (*Hash)(std::string_view)>
void expectSameAnswers(const KeyIndex<Map, Hash>& index, Map& map, const std::vector<std::string>& keys)
{
    for (const std::string& key : keys) {
        const auto* found = index.find(key);
        auto it = map.find(key);
        if (it == map.end()) {
            EXPECT_EQ(found, nullptr) << "'" << key << "' is not in the map";
        } else {
            ASSERT_NE(found, nullptr) << "'" << key << "' is in the map";
            EXPECT_EQ(*found, it) << "'" << key << "' points at another entry";
        }
    }
}

// Adds keys past the first table size, removes every third, adds some back, removes the rest in
// another order, then rebuilds from the map; answers are checked after every step.
template <std::uint64_t (*Hash)(std::string_view)>
void followTheMapThroughGrowthAndRemovals()
{
    Map map;
    KeyIndex<Map, Hash> index;
    std::vector<std::string> keys{"", "B", "BETA_", "Missing"};
    for (int i = 0; i < 40; ++i) keys.push_back("BETA_Key" + std::to_string(i));

    for (const std::string& key : keys) {
        index.add(map.emplace(key, static_cast<int>(key.size())).first);
        expectSameAnswers(index, map, keys);
    }
    for (std::size_t i = 0; i < keys.size(); i += 3) {
        auto it = map.find(keys[i]);
        index.remove(it);
        map.erase(it);
        expectSameAnswers(index, map, keys);
    }
    for (std::size_t i = 0; i < keys.size(); i += 6) {
        index.add(map.emplace(keys[i], 0).first);
        expectSameAnswers(index, map, keys);
    }
    for (std::size_t i = keys.size(); i-- > 0;) {
        if (i % 2 == 0) continue;
        auto it = map.find(keys[i]);
        if (it == map.end()) continue;
        index.remove(it);
        map.erase(it);
        expectSameAnswers(index, map, keys);
    }
    map.emplace("Added behind the index's back", 1);
    map.erase("B");
    keys.push_back("Added behind the index's back");
    index.rebuild(map);
    expectSameAnswers(index, map, keys);
}

TEST(KeyIndex, FindsWhatTheMapHoldsWhateverTheKeysHashTo)
{
    {
        SCOPED_TRACE("the store's own hash");
        followTheMapThroughGrowthAndRemovals<keyHash>();
    }
    {
        SCOPED_TRACE("one hash for every key");
        followTheMapThroughGrowthAndRemovals<oneHomeForAll>();
    }
    {
        SCOPED_TRACE("every key's home the last slot");
        followTheMapThroughGrowthAndRemovals<lastSlotForAll>();
    }
    {
        SCOPED_TRACE("keys with the same first letter alike");
        followTheMapThroughGrowthAndRemovals<byFirstLetter>();
    }
}

TEST(KeyIndex, KeysThatShareAllButOneLetterHashApart)
{
    // Each length around a word boundary, where the last word read overlaps the one before it.
    for (std::size_t n = 1; n <= 24; ++n) {
        const std::string base(n, 'A');
        EXPECT_NE(keyHash(base), keyHash(std::string(n + 1, 'A'))) << n;
        for (std::size_t at = 0; at < n; ++at) {
            std::string changed = base;
            changed[at] = 'B';
            EXPECT_NE(keyHash(base), keyHash(changed)) << "length " << n << ", letter " << at;
        }
    }
}

}  // namespace
}  // namespace mh
