#include "frontend/TextSizeSetting.h"
#include "game/FightFixture.h"
#include "platform/PreferencesFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace mh::test {
namespace {

std::unique_ptr<FilePreferences> loadedStore(const std::filesystem::path& file)
{
    auto prefs = std::make_unique<FilePreferences>(file);
    prefs->load();
    return prefs;
}

std::string shownSize(Fight& game)
{
    game.node("Settings")->setActive(true);
    game.frames(1);
    return game.node("Settings/Options/TextSize/Label")->text()->text;
}

// Mid-fight, the player picks large text and quits; the next launch reads the store from disk and
// opens the settings at large text, and a second tap brings normal text back.
TEST(TextSize, TheChoiceGoesRoundAndOutlivesARestart)
{
    TempDir dir;
    const auto file = dir / "prefs.json";
    {
        Fight game(loadedStore(file));
        game.begin({"Slime", "Skeleton"});
        EXPECT_EQ(shownSize(game), "Text size: normal");
        game.tap("Settings/Options/TextSize");
        EXPECT_EQ(game.node("Settings/Options/TextSize/Label")->text()->text, "Text size: large");
        EXPECT_EQ(storedTextSize(game.prefs()), TextSize::Large);
        game.session->quit();
    }
    Fight again(loadedStore(file));
    again.frames(1);
    EXPECT_EQ(storedTextSize(again.prefs()), TextSize::Large);
    EXPECT_EQ(shownSize(again), "Text size: large");
    again.tap("Settings/Options/TextSize");
    EXPECT_EQ(again.node("Settings/Options/TextSize/Label")->text()->text, "Text size: normal");
    EXPECT_EQ(again.prefs().getInt(kTextSizeKey), 0);
}

// What a hand edit or a damaged disk leaves under the key: normal text, one line saying so at the
// start however long the game then runs, and the value left as it was until the player chooses.
TEST(TextSize, ADamagedValueDrawsNormalTextAndIsToldOnce)
{
    struct Case {
        const char* what;
        PrefValue stored;
        bool damaged;
    } cases[] = {
        {"normal", std::int32_t{0}, false},
        {"large", std::int32_t{1}, false},
        {"a size the button never writes", std::int32_t{2}, true},
        {"below the sizes", std::int32_t{-1}, true},
        {"a real number", 1.0f, true},
        {"a word", std::string("large"), true},
    };
    for (const Case& c : cases) {
        auto prefs = std::make_unique<MemoryPreferences>();
        prefs->set(kTextSizeKey, c.stored);
        ::testing::internal::CaptureStderr();
        {
            Fight game(std::move(prefs));
            game.begin({"Slime"});
            const std::string shown = shownSize(game);
            game.seconds(2);
            const std::string err = ::testing::internal::GetCapturedStderr();
            const auto told = std::count(err.begin(), err.end(), '\n');
            EXPECT_EQ(told, c.damaged ? 1 : 0) << c.what << ": " << err;
            if (c.damaged) {
                EXPECT_NE(err.find("TextSize"), std::string::npos) << c.what << ": " << err;
                EXPECT_EQ(storedTextSize(game.prefs()), TextSize::Normal) << c.what;
                EXPECT_EQ(shown, "Text size: normal") << c.what;
                EXPECT_EQ(*game.prefs().find(kTextSizeKey), c.stored) << c.what << ": overwritten";
            }
        }
    }
    MemoryPreferences none;
    EXPECT_EQ(storedTextSize(none), TextSize::Normal);
}

}  // namespace
}  // namespace mh::test
