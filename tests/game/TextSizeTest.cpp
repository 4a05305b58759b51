#include "frontend/LargeTextLayout.h"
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

struct Placed {
    Vec2 anchorMin, anchorMax, offsetMin, offsetMax;
    friend bool operator==(const Placed&, const Placed&) = default;
};

Placed placed(const Node* n) { return {n->rect.anchorMin, n->rect.anchorMax, n->rect.offsetMin, n->rect.offsetMax}; }

// A card's face is laid out anew the frame the player picks large text, on the cards in hand and on
// one dealt afterwards, and its own rects come back with normal text.
TEST(TextSize, CardFacesMakeRoomForLargeTextAndGiveItBack)
{
    Fight game;
    game.begin({"Slime"});
    Node* card = Fight::living(game.hand()).at(0);
    const auto* layout = card->get<LargeTextLayout>();
    ASSERT_NE(layout, nullptr);
    auto faces = [&](Node* on) {
        std::vector<Placed> out;
        for (const std::string& part : layout->Parts) out.push_back(placed(findPath(on, part)));
        return out;
    };
    const auto normal = faces(card);
    std::vector<Placed> large;
    for (std::size_t i = 0; i < layout->Parts.size(); ++i) {
        const float* r = &layout->Rects[i * 8];
        large.push_back({{r[0], r[1]}, {r[2], r[3]}, {r[4], r[5]}, {r[6], r[7]}});
    }
    ASSERT_NE(normal, large);

    game.node("Settings")->setActive(true);
    game.frames(1);
    game.tap("Settings/Options/TextSize");
    game.frames(1);
    EXPECT_EQ(faces(card), large);
    Node* dealt = game.give(1, "Heal");
    EXPECT_EQ(faces(dealt), large) << "a card dealt while the text is large";
    game.tap("Settings/Options/TextSize");
    game.frames(1);
    EXPECT_EQ(faces(card), normal);
    EXPECT_EQ(faces(dealt), normal);
}

// A layout that names a part its node lacks, or gives a part other than eight numbers, is an error
// that names the node, not a rect taken from the next part's numbers.
TEST(TextSize, ALargeTextLayoutThatDoesNotAddUpIsRefused)
{
    struct Case {
        const char* what;
        std::vector<std::string> parts;
        std::size_t numbers;
        const char* told;
    } cases[] = {
        {"a part it lacks", {"Label", "Missing"}, 16, "has no part 'Missing'"},
        {"too few numbers", {"Label"}, 7, "7 numbers in Rects for 1 parts"},
    };
    for (const Case& c : cases) {
        Fight game;
        game.frames(1);
        Node* odd = game.root()->addChild(std::make_unique<Node>("Odd"));
        odd->addChild(std::make_unique<Node>("Label"));
        auto* layout = odd->addBehaviour<LargeTextLayout>();
        layout->Parts = c.parts;
        layout->Rects.assign(c.numbers, 0.5f);
        try {
            game.frames(1);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.told), std::string::npos) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("Odd"), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace mh::test
