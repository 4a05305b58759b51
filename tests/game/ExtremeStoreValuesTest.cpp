#include "RunBot.h"

#include "platform/Preferences.h"
#include "state/BasicItemScript.h"
#include "state/ShopManager.h"
#include "state/StatsManagerScript.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <variant>

namespace mh::test {
namespace {

constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr float kFloatMax = std::numeric_limits<float>::max();

// A value the store format accepts under a key of the saved run, and where play reads it back.
struct Extreme {
    const char* key;
    PrefValue stored;
    std::function<double(Fight&)> restored;
    double expected;  // the bound docs/save-format.md gives it
};

void PrintTo(const Extreme& e, std::ostream* os) { *os << e.key; }

// "PlayerWillpowerAtIntMax", "PlayerShieldAtMinus1": the key and the value stored under it.
std::string extremeName(const ::testing::TestParamInfo<Extreme>& info)
{
    const Extreme& e = info.param;
    std::string value;
    if (const auto* i = std::get_if<std::int32_t>(&e.stored)) {
        value = *i == kIntMax   ? "IntMax"
                : *i == kIntMin ? "IntMin"
                                : (*i < 0 ? "Minus" : "") + std::to_string(std::abs(*i));
    } else if (const auto* f = std::get_if<float>(&e.stored)) {
        value = *f == kFloatMax ? "FloatMax" : *f == -kFloatMax ? "MinusFloatMax" : "Float";
    }
    return std::string(e.key) + "At" + value;
}

const Extreme kExtremes[] = {
    {"PlayerWillpower", kIntMax, [](Fight& g) { return g.stats().Willpower; }, 1'000'000},
    {"PlayerWillpower", kIntMin, [](Fight& g) { return g.stats().Willpower; }, -1'000'000},
    // What play itself leaves comes back as it was: an enemy's drain takes will power below 0.
    {"PlayerWillpower", std::int32_t{-3}, [](Fight& g) { return g.stats().Willpower; }, -3},
    {"PlayerShield", std::int32_t{-1}, [](Fight& g) { return g.stats().Shield; }, -1},
    {"PlayerMaxWillpower", kIntMax, [](Fight& g) { return g.stats().MaxWillpower; }, 1'000'000},
    {"PlayerHealth", kIntMax, [](Fight& g) { return g.stats().Health; }, 1'000'000},
    {"PlayerShield", kIntMax, [](Fight& g) { return g.stats().Shield; }, 1'000'000},
    {"PlayerLevel", kIntMax, [](Fight& g) { return g.stats().Level; }, 1'000'000},
    {"PlayerLevel", kIntMin, [](Fight& g) { return g.stats().Level; }, -1'000'000},
    {"PlayerExperience", kFloatMax, [](Fight& g) { return g.stats().Experience; }, 1e9},
    {"PlayerExperience", -kFloatMax, [](Fight& g) { return g.stats().Experience; }, -1e9},
    {"PlayerPoisoned", kIntMin, [](Fight& g) { return g.stats().Poisoned; }, -1'000'000},
    {"PlayerOnFire", kIntMax, [](Fight& g) { return g.stats().OnFire; }, 1'000'000},
    {"PlayerFireResistance", kIntMax, [](Fight& g) { return g.stats().FireResistance; }, 1'000'000},
    {"PlayerBolts", kIntMax, [](Fight& g) { return g.attack().Bolts; }, 1'000'000},
    {"LastFloorOn", kIntMax, [](Fight& g) { return g.stats().FloorCount; }, 1'000'000},
    {"Coins", kIntMax, [](Fight& g) { return g.node("Shop")->get<ShopManager>()->Coins; }, 1'000'000},
    {"PlayerStatPoints", kIntMax, [](Fight& g) { return g.node("Inventory/Stats")->get<StatsManagerScript>()->SP; },
     1'000'000},
    {"Item1", kIntMax,
     [](Fight& g) {
         return g.node("Inventory/ItemInventory")->child(1)->child("Item")->get<BasicItemScript>()->Amount;
     },
     1'000'000},
    {"Enemy0_Health", kIntMax, [](Fight& g) { return g.enemyNode(0)->get<EnemyStats>()->Health; }, 1'000'000},
    {"Card0Floors", kIntMax, [](Fight& g) { return Fight::living(g.hand()).at(0)->get<UseActionCard>()->TurnsHeld; },
     1'000'000},
    {"FloorDifficulty", kFloatMax, [](Fight& g) { return g.fm().FloorDifficulty; }, 100},
    {"FloorDifficulty", -kFloatMax, [](Fight& g) { return g.fm().FloorDifficulty; }, 0},
    // The easy-mode factor is read every frame, and the settings panel puts one of 1 or more back to 1:
    // a negative one made every enemy's damage the lowest int, and the player's health overflow.
    {"BETA_BabyMode", -kFloatMax, [](Fight& g) { return g.fm().Strength; }, 0},
};

class ExtremeStoreValue : public ::testing::TestWithParam<Extreme> {};

// Each is brought into its bound when the run is restored, and the restored run then plays a while
// without meeting an overflow (which the sanitizer build would stop at).
TEST_P(ExtremeStoreValue, IsClampedAtRestoreAndPlayGoesOnWithIt)
{
    auto saved = std::make_unique<MemoryPreferences>();
    {
        Fight first;
        first.random().pushInt(1);  // one enemy on floor 0
        first.random().pushInt(1);  // a Slime
        first.frames(1);
        first.seconds(2.1);
        ASSERT_TRUE(first.prefs().hasKey("BETA_SaveData"));
        saved->replaceAll(first.prefs().values());
    }
    auto values = saved->values();
    values[GetParam().key] = GetParam().stored;
    saved->replaceAll(values);

    Fight game(std::move(saved));
    game.frames(2);
    EXPECT_DOUBLE_EQ(GetParam().restored(game), GetParam().expected);

    Bot bot(game);
    for (int i = 0; i < 200; ++i) bot.step();
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtremeStoreValue, ::testing::ValuesIn(kExtremes), extremeName);

}  // namespace
}  // namespace mh::test
