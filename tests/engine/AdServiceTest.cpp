/*
 * Tests which advert game id is accepted and where it is taken from, and the life of a house
 * advert in a scene tree. The id tests go through a helper that returns the id together with what
 * was printed to stderr, and their fixture restores the environment variable they change. The
 * advert tests attach services to a small tree and pass time by running frames: an advert becomes
 * ready after its delay, showing it adds an overlay to the root, and a click on Close removes that
 * and starts the delay again.
 */
#include "platform/AdService.h"
#include "platform/Services.h"
#include "scene/HouseAdService.h"
#include "scene/SceneTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

namespace mh {
namespace {

TEST(AdGameId, OnlySevenDecimalDigitsAreValid)
{
    for (const char* good : {"1234567", "0000000", "9999999"}) EXPECT_TRUE(isValidAdGameId(good)) << good;
    // Blanks and a line break at the ends count as characters: nothing is trimmed before the
    // check.
    for (const char* bad : {"", "123456", "12345678", "12a4567", " 123456", "123456 ", "-123456", "+123456",
                            "1234567\n", "\xd9\xa1\xd9\xa2\xd9\xa3\xd9\xa4"})
        EXPECT_FALSE(isValidAdGameId(bad)) << bad;
}

// Sets MURKHOLLOW_AD_GAME_ID for one test and puts the old value back.
struct AdGameIdSetting : ::testing::Test {
    // Empty means the variable was not set, so TearDown removes it again instead of leaving it set
    // to an empty text.
    std::optional<std::string> saved;
    void SetUp() override
    {
        if (const char* v = std::getenv("MURKHOLLOW_AD_GAME_ID")) saved = v;
    }
    void TearDown() override
    {
        if (saved) ::setenv("MURKHOLLOW_AD_GAME_ID", saved->c_str(), 1);
        else ::unsetenv("MURKHOLLOW_AD_GAME_ID");
    }
    // Replaces err on each call, so a check after several calls sees the output of the last one.
    std::string resolve(const std::optional<std::string>& commandLine, std::string& err)
    {
        ::testing::internal::CaptureStderr();
        std::string id = resolveAdGameId(commandLine);
        err = ::testing::internal::GetCapturedStderr();
        return id;
    }
};

TEST_F(AdGameIdSetting, CommandLineThenEnvironmentThenTheBuildSetting)
{
    std::string err;
    ::setenv("MURKHOLLOW_AD_GAME_ID", "7654321", 1);
    EXPECT_EQ(resolve(std::string("1234567"), err), "1234567");
    EXPECT_EQ(resolve(std::nullopt, err), "7654321");
    EXPECT_EQ(err, "");
    ::unsetenv("MURKHOLLOW_AD_GAME_ID");
    // Unquoted, the name is the macro set by the build; quoted, as above, it is the environment
    // variable.
    EXPECT_EQ(resolve(std::nullopt, err), MURKHOLLOW_AD_GAME_ID);
    EXPECT_EQ(err, "");
}

TEST_F(AdGameIdSetting, AnInvalidIdIsRefusedInOneLineNotPassedOn)
{
    std::string err;
    ::setenv("MURKHOLLOW_AD_GAME_ID", "7654321", 1);
    // A valid id waits in the environment, yet the result is empty: a bad id on the command line
    // does not fall back to the next source.
    EXPECT_EQ(resolve(std::string("12345"), err), "");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("--ad-game-id"), std::string::npos) << err;
    ::setenv("MURKHOLLOW_AD_GAME_ID", "id; rm -rf /", 1);
    EXPECT_EQ(resolve(std::nullopt, err), "");
    EXPECT_NE(err.find("MURKHOLLOW_AD_GAME_ID"), std::string::npos) << err;
}

// The order of the members matters: the tree is built on services, and ads, attached to the tree,
// is destroyed before it.
struct HouseAds : ::testing::Test {
    static constexpr double kFrame = 1.0 / 60.0;
    Services services;
    SceneTree tree{services};
    HouseAdService ads{0.5};

    void SetUp() override
    {
        tree.setRoot(std::make_unique<Node>("Scene"));
        tree.root()->addChild(std::make_unique<Node>("Content"));
        ads.attach(&tree);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) tree.runFrame(kFrame);
    }
};

TEST_F(HouseAds, ReadyAfterTheDelayThenShownAsAFullScreenOverlayWithAClose)
{
    EXPECT_FALSE(ads.isReady("StartAdvertisement")) << "not initialised";
    ads.initialize("1234567", false);
    EXPECT_FALSE(ads.isReady("StartAdvertisement"));
    // The delay of 0.5 s is 30 frames of 1/60 s, so frame 29 is still too early and frame 30 makes
    // it ready.
    frames(29);
    EXPECT_FALSE(ads.isReady("StartAdvertisement"));
    frames(1);
    ASSERT_TRUE(ads.isReady("StartAdvertisement"));

    ads.show("StartAdvertisement");
    Node* overlay = tree.root()->child("Advertisement");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->siblingIndex(), tree.root()->childCount() - 1) << "drawn over the scene";
    // Anchors from 0 to 1 with zero offsets stretch the overlay over its whole parent, whatever
    // the screen's size.
    EXPECT_EQ(overlay->rect.anchorMin, (Vec2{0, 0}));
    EXPECT_EQ(overlay->rect.anchorMax, (Vec2{1, 1}));
    EXPECT_EQ(overlay->rect.offsetMin, (Vec2{0, 0}));
    EXPECT_EQ(overlay->rect.offsetMax, (Vec2{0, 0}));
    Node* close = overlay->child("Close");
    ASSERT_NE(close, nullptr);
    ASSERT_NE(close->button(), nullptr);
    EXPECT_EQ(ads.shownCount(), 1);
    EXPECT_EQ(ads.lastShown(), "StartAdvertisement");

    // One at a time.
    EXPECT_FALSE(ads.isReady("OnDeathAdvertisement"));
    ads.show("OnDeathAdvertisement");
    EXPECT_EQ(ads.shownCount(), 1);

    tree.click(close);
    // The overlay is looked for after a frame has run, not straight after the click.
    frames(1);
    EXPECT_EQ(tree.root()->child("Advertisement"), nullptr);
    EXPECT_NE(tree.root()->child("Content"), nullptr);
    EXPECT_FALSE(ads.isReady("OnDeathAdvertisement")) << "the next advert waits its delay again";
    frames(30);
    EXPECT_TRUE(ads.isReady("OnDeathAdvertisement"));
}

TEST_F(HouseAds, NeverReadyWhenSwitchedOffOrWithoutAValidId)
{
    // A delay of 0 rules out waiting as the cause: what keeps these three from being ready is the
    // switch or the id.
    HouseAdService off(0.0, false);
    off.attach(&tree);
    off.initialize("1234567", false);
    HouseAdService noId(0.0);
    noId.attach(&tree);
    noId.initialize("", false);
    HouseAdService badId(0.0);
    badId.attach(&tree);
    badId.initialize("12-4567", false);
    frames(5);
    for (HouseAdService* service : {&off, &noId, &badId}) {
        EXPECT_FALSE(service->isReady("StartAdvertisement"));
        // Calling show without a ready advert must be harmless: it counts nothing and adds no
        // overlay.
        service->show("StartAdvertisement");
        EXPECT_EQ(service->shownCount(), 0);
    }
    EXPECT_EQ(tree.root()->child("Advertisement"), nullptr);
}

}  // namespace
}  // namespace mh
