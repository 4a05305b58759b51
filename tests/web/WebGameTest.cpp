#include "web/WebGame.h"
#include "web/FakePage.h"
#include "web/PageLinkOpener.h"
#include "web/PageRecords.h"

#include "platform/RecordsText.h"
#include "run/SeedCode.h"

#include "scene/RectMath.h"
#include "support/HeadlessFixture.h"
#include "scene/SceneTree.h"

#include <gtest/gtest.h>

namespace mh {
namespace {

// The title scene on a phone-sized canvas (390 x 844 points at three pixels a point), driven the way
// the page drives it: frame times, pointers in canvas pixels, keys by name.
struct WebGameFixture : ::testing::Test {
    static constexpr double kFrame = 1.0 / 60.0;
    test::FakePage page;
    test::EvenMeasure measure;
    // Declared after page and measure because its constructor takes both: members are built in
    // this order and destroyed in reverse, so the two outlive the game.
    WebGame game{page, measure, MURKHOLLOW_ASSETS, 1};

    void SetUp() override
    {
        game.resize(1170, 2532);
        game.start("Title");
        game.session().tree().setRethrowErrors(true);
        // Draws the title once, so a test can look up its buttons straight away.
        game.frame(kFrame);
    }
    // The kind codes as they stand in the draw list's items.
    static constexpr int kSprite = 2, kText = 3;
    // The centre of the first text line that reads `name` (or sprite so named), in canvas pixels.
    std::optional<Vec2> centreOf(const std::string& name, int kind = kText) { return centreIn(game, name, kind); }
    static std::optional<Vec2> centreIn(WebGame& shown, const std::string& name, int kind = kText)
    {
        // Corners 2 and 4 are the right and left x, 1 and 5 the bottom and top y. A line with its
        // bottom left at (300, 690), bottom right at (600, 690) and top left at (300, 600) has its
        // centre at (450, 645).
        for (const auto& item : test::readItems(shown.drawList()))
            if (item.kind == kind && item.name == name)
                return Vec2{(item.corners[2] + item.corners[4]) / 2, (item.corners[1] + item.corners[5]) / 2};
        return std::nullopt;
    }
    static bool tapWhenShown(WebGame& shown, const std::string& name, int kind = kText)
    {
        // Gives up after 600 frames, ten seconds of game time. Finishing a pending load before
        // each frame keeps a slow disk from using up that count, and the position is looked up
        // anew each time because the picture may have moved.
        for (int i = 0; i < 600; ++i) {
            shown.session().tree().waitForPendingLoad();
            shown.frame(kFrame);
            if (auto at = centreIn(shown, name, kind)) {
                shown.pointerDown(1, *at);
                shown.pointerUp(1, *at, true);
                shown.frame(kFrame);
                return true;
            }
        }
        return false;
    }
    bool runUntilScene(const std::string& name, int frames)
    {
        // The name is checked before each frame, so a scene already showing costs none, and the
        // limit counts frames actually run.
        for (int i = 0; i < frames && game.session().tree().sceneName() != name; ++i) {
            game.session().tree().waitForPendingLoad();
            game.frame(kFrame);
        }
        return game.session().tree().sceneName() == name;
    }
};

TEST_F(WebGameFixture, ATapOnTheCanvasPressesTheButtonDrawnThere)
{
    auto endless = centreOf("Endless Mode");
    ASSERT_TRUE(endless);
    game.pointerDown(1, *endless);
    game.pointerUp(1, *endless, true);
    // The click sounds within pointerUp itself, with no frame run in between; only the scene
    // change needs frames.
    ASSERT_EQ(page.sounds.size(), 1u);
    EXPECT_EQ(page.sounds[0].clip, "Button");
    EXPECT_FLOAT_EQ(page.sounds[0].volume, 0.35f);
    EXPECT_TRUE(runUntilScene(game.session().scenes().nameOf(1), 600));
}

TEST_F(WebGameFixture, TheTitlesMusicReachesThePageAndItsMuteSilencesIt)
{
    ASSERT_FALSE(page.music.empty());
    EXPECT_EQ(page.music.back().clip, "Music");
    EXPECT_FLOAT_EQ(page.music.back().volume, 1);
    AudioOutput& audio = game.session().audio();
    audio.setMusicMuted(true);
    EXPECT_EQ(page.music.back().clip, "Music");
    EXPECT_FLOAT_EQ(page.music.back().volume, 0);
    audio.setMusic("NoSuchClip");
    EXPECT_EQ(page.music.back().clip, "") << "a clip that does not render is no music at all";
}

// The page is a touch screen: the title and the tutorial's first message name a tap, not a key.
// The desktop keeps its own words.
TEST_F(WebGameFixture, TheTitleAndTheTutorialSayTapOnAPhone)
{
    struct Case {
        const char* scene;
        const char* label;
        const char* touch;
    };
    const Case cases[] = {{"Title", "Footer", "Tap Endless Mode to begin your descent"},
                          {"Tutorial", "Screen/Text", "Tap to begin."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        WebGame phone{page, measure, MURKHOLLOW_ASSETS, 1};
        phone.resize(1170, 2532);
        phone.start(c.scene);
        phone.frame(kFrame);
        EXPECT_EQ(findPath(phone.session().tree().root(), c.label)->text()->text, c.touch);

        test::Headless desktop;
        desktop.start(c.scene);
        desktop.frames(1);
        EXPECT_NE(desktop.node(c.label)->text()->text.find("press Enter"), std::string::npos);
    }
}

// On a phone the details come with a finger held on an enemy; lifting it then picks nothing.
TEST_F(WebGameFixture, AFingerHeldOnAnEnemyOpensItsDetails)
{
    game.start("Game");
    // 150 frames are two and a half seconds of play, after which the test expects an enemy with
    // its name drawn.
    for (int i = 0; i < 150; ++i) game.frame(kFrame);
    Node* enemy = findPath(game.session().tree().root(), "Player/Enemies")->child(0);
    ASSERT_NE(enemy, nullptr);
    auto name = centreOf(enemy->child("CardName")->text()->text);
    ASSERT_TRUE(name);
    game.pointerDown(1, *name);
    // Two thirds of a second with the finger still down; the details must open during the hold,
    // before any lift.
    for (int i = 0; i < 40; ++i) game.frame(kFrame);
    Node* details = findPath(game.session().tree().root(), "Details");
    EXPECT_TRUE(details->activeSelf());
    game.pointerUp(1, *name, true);
    game.frame(kFrame);
    EXPECT_TRUE(details->activeSelf()) << "the lift closes nothing and targets nothing";
}

TEST_F(WebGameFixture, ASecondFingerRestsWhileTheFirstPlays)
{
    auto endless = centreOf("Endless Mode");
    ASSERT_TRUE(endless);
    // The first finger lands away from the button and stays down for the whole of the second one's
    // tap, so that tap must count for nothing.
    game.pointerDown(1, {5, 5});
    game.pointerDown(2, *endless);
    game.pointerUp(2, *endless, true);
    game.pointerUp(1, {5, 5}, true);
    // Half a second in which a wrongly accepted tap would have time to show.
    for (int i = 0; i < 30; ++i) game.frame(kFrame);
    EXPECT_EQ(game.session().tree().sceneName(), "Title");
    EXPECT_TRUE(page.sounds.empty());

    // A cancelled press (the browser took the gesture) clicks nothing and frees the pointer.
    game.pointerDown(3, *endless);
    game.pointerCancel(3);
    game.pointerDown(4, *endless);
    game.pointerUp(4, *endless, true);
    EXPECT_TRUE(runUntilScene(game.session().scenes().nameOf(1), 600));
}

TEST_F(WebGameFixture, KeysPressWhatTheirTapWouldAndUnknownKeysAreLeftToTheBrowser)
{
    EXPECT_FALSE(game.key("F5"));
    EXPECT_TRUE(game.key("m"));  // mute: the press that follows is silent
    // Return does what a tap on Endless Mode does: both lead to the scene nameOf(1).
    EXPECT_TRUE(game.key("Return"));
    EXPECT_TRUE(page.sounds.empty());
    EXPECT_TRUE(runUntilScene(game.session().scenes().nameOf(1), 600));
}

TEST_F(WebGameFixture, AnUnchangedPictureIsNotHandedOutAgainUntilTheCanvasChanges)
{
    // The torches flicker on the title; with no time passing and no touch, nothing moves.
    game.frame(0);
    // The frame before this one may still have had a change to report, so its result is ignored;
    // this one must report none.
    EXPECT_FALSE(game.frame(0));
    // Copied out, so that the list from before the resize is still there to compare with the later
    // one.
    const std::vector<std::uint8_t> before(game.drawList().data(), game.drawList().data() + game.drawList().size());
    game.resize(1080, 2400);
    EXPECT_TRUE(game.frame(0));
    EXPECT_FALSE(game.frame(0));
    const std::vector<std::uint8_t> after(game.drawList().data(), game.drawList().data() + game.drawList().size());
    EXPECT_NE(before, after);                         // placed anew for the new canvas
    EXPECT_EQ(test::wordAt(game.drawList(), 9), 1u);  // all of it painted
}

TEST_F(WebGameFixture, AFlickeringTorchRepaintsItsCornerOnly)
{
    game.frame(kFrame);
    bool partial = false;
    // frame() must return true first, which says there is a new picture; word 9 is then 1 for the
    // whole canvas and 0 when only the area in words 10 to 13 changed.
    for (int i = 0; i < 120 && !partial; ++i) partial = game.frame(kFrame) && test::wordAt(game.drawList(), 9) == 0;
    ASSERT_TRUE(partial) << "nothing changed in two seconds of the title";
    const std::uint32_t left = test::wordAt(game.drawList(), 10), top = test::wordAt(game.drawList(), 11);
    const std::uint32_t right = test::wordAt(game.drawList(), 12), bottom = test::wordAt(game.drawList(), 13);
    ASSERT_LT(left, right);
    ASSERT_LT(top, bottom);
    // Half of the 1170 x 2532 canvas is 1,481,220 pixels, and the changed area must stay below
    // that.
    EXPECT_LT(static_cast<double>(right - left) * (bottom - top), 0.5 * 1170 * 2532);
    auto items = test::readItems(game.drawList());
    const auto marked = std::count_if(items.begin(), items.end(), [](const test::ReadItem& i) { return i.repaint; });
    // Some items must be marked but not all, which shows that marking follows the area.
    EXPECT_GT(marked, 0);
    EXPECT_LT(static_cast<std::size_t>(marked), items.size());
}

// A phone taller than 9:16 is filled to its full height; a wide window keeps 9:16 with bars.
TEST_F(WebGameFixture, TheScreenTakesThePhonesShapeAndTheDrawListSaysWhereItLies)
{
    // In the landscape case the height decides: the screen is 1080 * 9 / 16 = 607.5 wide, and each
    // bar takes (1920 - 607.5) / 2 = 656.25.
    struct Case {
        float width, height;
        float screenLeft, screenWidth, screenHeight;
    } cases[] = {
        {1170, 2532, 0, 1170, 2532},          // 9:19.5, filled
        {1080, 1920, 0, 1080, 1920},          // 9:16, filled
        {1920, 1080, 656.25f, 607.5f, 1080},  // landscape: a 9:16 screen between bars
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        game.resize(c.width, c.height);
        ASSERT_TRUE(game.frame(kFrame));
        EXPECT_NEAR(test::floatAt(game.drawList(), 4), c.screenLeft, 0.5f);
        EXPECT_NEAR(test::floatAt(game.drawList(), 6), c.screenWidth, 0.5f);
        EXPECT_NEAR(test::floatAt(game.drawList(), 7), c.screenHeight, 0.5f);
        // The logical width is fixed and the height follows the screen's shape: for a width of
        // 720, the first case gives 720 * 2532 / 1170, about 1558.
        EXPECT_NEAR(game.session().tree().screenSize().y, kScreenWidth * c.screenHeight / c.screenWidth, 0.5f);
    }
}

TEST_F(WebGameFixture, SpritesReachThePageAsRgbaBytes)
{
    const PageImage* slime = game.sprite("Enemies/Slime");
    ASSERT_NE(slime, nullptr);
    // Four bytes a pixel with no padding between rows.
    ASSERT_EQ(slime->rgba.size(), static_cast<std::size_t>(slime->width * slime->height * 4));
    EXPECT_EQ(game.sprite("Enemies/Slime"), slime);  // decoded once
    testing::internal::CaptureStderr();
    EXPECT_EQ(game.sprite("No/Such"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(game.sound("Button"), nullptr);
    EXPECT_FALSE(game.sound("Button")->samples.empty());
}

// The phone keeps its runs across a reload: a run abandoned by touch is in the page's storage, and
// the next page's game shows it on the Records screen.
TEST_F(WebGameFixture, AnAbandonedRunIsKeptInThePagesStorageAndShownAfterAReload)
{
    ASSERT_TRUE(tapWhenShown(game, "Endless Mode"));
    ASSERT_TRUE(runUntilScene(game.session().scenes().nameOf(1), 600));
    // One wait first: a run with no move in it is given up without a record.
    std::optional<Vec2> willBar;
    for (int i = 0; i < 600 && !willBar; ++i) {
        game.frame(kFrame);
        if (centreOf("Your turn"))
            for (const auto& item : test::readItems(game.drawList()))
                if (item.kind == kText && item.name.ends_with(" Will")) willBar = centreOf(item.name);
    }
    ASSERT_TRUE(willBar);
    game.pointerDown(1, *willBar);
    game.pointerUp(1, *willBar, true);
    ASSERT_TRUE(tapWhenShown(game, "HUD/Gear", kSprite));
    ASSERT_TRUE(tapWhenShown(game, "Abandon the run"));
    ASSERT_TRUE(tapWhenShown(game, "Tap again to abandon the run"));
    game.frame(kFrame);
    // The run is one line of the first item of runs, after the header.
    const std::string& item = page.storage[PageRecords::runsItem(0)];
    ASSERT_EQ(item.compare(0, kJournalHeader.size(), kJournalHeader), 0) << item;
    RecordedRun stored;
    std::string error;
    ASSERT_TRUE(parseJournalEntry(item.substr(kJournalHeader.size()), stored, error)) << error;
    EXPECT_EQ(stored.ending, "abandon");

    WebGame reloaded{page, measure, MURKHOLLOW_ASSETS, 2};
    reloaded.resize(1170, 2532);
    reloaded.start("Title");
    reloaded.session().tree().setRethrowErrors(true);
    EXPECT_EQ(reloaded.session().records().newest(0, 10), std::vector<RecordedRun>{stored});
    ASSERT_TRUE(tapWhenShown(reloaded, "Records"));
    ASSERT_TRUE(tapWhenShown(reloaded, "Runs: 1 (0 deaths, 1 abandoned)", kText)) << "the Records screen's totals";
    // The row's columns: its floor, its ending and its seed.
    std::set<std::string> shown;
    for (const auto& item : test::readItems(reloaded.drawList()))
        if (item.kind == kText) shown.insert(item.name);
    for (const std::string& column : {std::string("Floor 0"), std::string("abandoned"), seedCode(stored.seed)})
        EXPECT_TRUE(shown.count(column)) << "the run's row on the Records screen: " << column;
}

// FakePage accepts every link, so a false here comes from the opener, and the final list shows
// that neither refused address was passed on.
TEST(PageLinkOpener, OnlyWebAddressesReachThePage)
{
    test::FakePage page;
    PageLinkOpener links(page);
    EXPECT_FALSE(links.open("javascript:alert(1)"));
    EXPECT_FALSE(links.open("file:///etc/passwd"));
    EXPECT_TRUE(links.open("https://example.org/murkhollow"));
    EXPECT_EQ(page.links, std::vector<std::string>{"https://example.org/murkhollow"});
}

}  // namespace
}  // namespace mh
