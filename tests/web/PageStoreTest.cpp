#include "web/PageStore.h"
#include "web/FakePage.h"

#include "platform/PreferencesText.h"

#include <gtest/gtest.h>

namespace mh {
namespace {

constexpr const char* kCurrent = PageStore::kItem;
constexpr const char* kLastGood = PageStore::kLastGoodItem;

std::string storeWithHighscore(int floor) { return serializePreferences({{"BETA_Highscore", floor}}); }

std::vector<std::string> damagedItems(const test::FakePage& page)
{
    std::vector<std::string> kept;
    for (const auto& [key, value] : page.storage)
        if (key.find(".damaged-") != std::string::npos) kept.push_back(key);
    return kept;
}

// Damage is handled as the desktop's file store handles it: each case is what the page's storage
// held at start, and what the game then reads and keeps.
TEST(PageStore, DamagedCopiesAreKeptAsideAndTheLastGoodCopyIsUsed)
{
    struct Case {
        const char* what;
        std::optional<std::string> current, lastGood;
        int highscore;            // what the game reads
        std::size_t keptDamaged;  // damaged copies put aside under names of their own
        bool reported;
    } cases[] = {
        {"first start", std::nullopt, std::nullopt, 0, 0, false},
        {"whole store", storeWithHighscore(12), storeWithHighscore(3), 12, 0, false},
        {"cut short", storeWithHighscore(12).substr(0, 30), storeWithHighscore(3), 3, 1, true},
        {"current gone", std::nullopt, storeWithHighscore(3), 3, 0, true},
        {"wrong type", R"({"murkhollow-preferences": 1, "keys": {"BETA_Highscore": {"int": "x"}}})",
         storeWithHighscore(3), 3, 1, true},
        {"both damaged", std::string("{"), std::string("[]"), 0, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::FakePage page;
        if (c.current) page.storage[kCurrent] = *c.current;
        if (c.lastGood) page.storage[kLastGood] = *c.lastGood;
        const auto damagedText = c.current;

        testing::internal::CaptureStderr();
        PageStore store(page);
        store.load();
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_EQ(store.getInt("BETA_Highscore"), c.highscore);
        EXPECT_EQ(!err.empty(), c.reported) << err;
        if (c.reported) {
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        }
        auto kept = damagedItems(page);
        EXPECT_EQ(kept.size(), c.keptDamaged);
        // Nothing the player had is lost: the damaged text is there, byte for byte.
        if (c.keptDamaged > 0 && damagedText) {
            bool found = false;
            for (const auto& key : kept) found = found || page.storage[key] == *damagedText;
            EXPECT_TRUE(found);
        }
        // A restored last good copy is written back, so the current copy reads whole again.
        if (c.highscore == 3) {
            EXPECT_EQ(page.storage[kCurrent], storeWithHighscore(3));
        }
    }
}

TEST(PageStore, AFlushKeepsThePreviousCopyAsTheLastGoodOne)
{
    test::FakePage page;
    PageStore store(page);
    store.load();
    store.setInt("BETA_Highscore", 4);
    ASSERT_TRUE(store.flush());
    store.setInt("BETA_Highscore", 9);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(page.storage[kCurrent], storeWithHighscore(9));
    EXPECT_EQ(page.storage[kLastGood], storeWithHighscore(4));

    PageStore reread(page);
    reread.load();
    EXPECT_EQ(reread.getInt("BETA_Highscore"), 9);
}

TEST(PageStore, FullStorageIsReportedOnceAndTheValuesWaitForTheNextFlush)
{
    test::FakePage page;
    PageStore store(page);
    store.load();
    page.storageFull = true;
    store.setInt("BETA_Highscore", 4);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.flush());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(store.dirty());

    page.storageFull = false;
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(page.storage[kCurrent], storeWithHighscore(4));
}

}  // namespace
}  // namespace mh
