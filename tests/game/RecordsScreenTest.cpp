/*
 * Opens the records screen without a window on made-up runs and checks its bests, totals, chart,
 * rows and paging by button and by key. The fixture's sixty runs follow from their index by simple
 * arithmetic, so every expected label can be worked out by hand. They are added oldest first,
 * while the screen lists the newest first. A separate test stores extreme values and walks the
 * whole scene looking for bad text, and the last one calls the formatting helpers directly.
 */
#include "app/KeyMap.h"
#include "frontend/RecordsSummary.h"
#include "run/SeedCode.h"
#include "scene/RectMath.h"
#include "support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <limits>

namespace mh::test {
namespace {

// Run n of 60: floors 0 to 29 twice over, every seventh abandoned, a Slime killed per floor.
RecordedRun run(int n)
{
    RecordedRun r;
    // Starting day and minute at 10 keeps both at two digits without padding. Run 59 gets day 10 +
    // 5 and minute 10 + 9, shown as "12-15 10:19".
    r.endedAt = "2026-12-" + std::to_string(10 + n / 10) + "T10:" + std::to_string(10 + n % 50) + ":00";
    r.ending = n % 7 == 6 ? "abandon" : "death";
    // Eight of the sixty runs are abandoned, four odd and four even, which leaves 26 deaths by
    // poison and 26 by Troll.
    r.killedBy = n % 7 == 6 ? "" : n % 2 ? "poison" : "Troll";
    r.floor = n % 30;
    r.enemiesKilled = {{"Slime", r.floor}};
    // Zero stands for a run that never reached floor 10 and must not win as the fastest. Among the
    // others a later run is quicker, so run 59 is best with 600 - 59 = 541 seconds.
    r.secondsToFloor10 = r.floor >= 10 ? 600.0 - n : 0;
    r.seed = static_cast<std::uint64_t>(n);
    return r;
}

// The test framework builds this anew for each test, so every test starts on page 1 with the same
// sixty runs.
class RecordsScreen : public ::testing::Test {
protected:
    RecordsScreen()
    {
        auto records = std::make_unique<MemoryRecords>();
        for (int n = 0; n < 60; ++n) records->add(run(n));
        h = std::make_unique<Headless>(nullptr, std::move(records));
        h->start("Records");
        h->frames(2);
    }
    std::string label(const std::string& path) { return h->node(path)->text()->text; }
    // A row of the list as its columns read, left to right.
    std::string row(int n)
    {
        // A separator is added only once something has been written, so four empty cells give ""
        // and not a string of bars.
        std::string out;
        for (const char* column : {"When", "Floor", "End", "Seed"})
            out += (out.empty() ? "" : " | ") + label("List/Row" + std::to_string(n) + "/" + column);
        return out;  // "" for a row with no run
    }

    std::unique_ptr<Headless> h;
};

TEST_F(RecordsScreen, ShowsBestsTotalsAndTheNewestRunsFirst)
{
    EXPECT_EQ(label("Bests/Floor"), "Deepest floor: 29");
    EXPECT_EQ(label("Bests/Kills"), "Most kills in a run: 29");
    EXPECT_EQ(label("Bests/Fastest"), "Fastest to floor 10: 9:01") << "run 59 got there in 541 seconds";
    EXPECT_EQ(label("Totals/Runs"), "Runs: 60 (52 deaths, 8 abandoned)");
    EXPECT_EQ(label("Totals/Deaths"), "Killed by: Troll 26, poison 26");
    EXPECT_EQ(row(0), "12-15 10:19 | Floor 29 | poison | " + seedCode(59));
    EXPECT_EQ(row(1), "12-15 10:18 | Floor 28 | Troll | " + seedCode(58));
    // The rows read down as a table: each column starts at one place on every row.
    for (const char* column : {"When", "Floor", "End", "Seed"}) {
        const float left = boxOf(*h->node(std::string("List/Row0/") + column)).corner(0, 0).x;
        for (int n = 1; n < 8; ++n)
            EXPECT_FLOAT_EQ(boxOf(*h->node("List/Row" + std::to_string(n) + "/" + column)).corner(0, 0).x, left)
                << column << " of row " << n;
    }
    EXPECT_NE(label("ChartArea/Caption").find("grey bars: abandoned runs"), std::string::npos)
        << "the chart says what its grey bars are";
    // Eight rows to a page: sixty runs fill seven pages and leave four runs for the eighth.
    EXPECT_EQ(label("Page"), "Page 1 of 8");
    EXPECT_EQ(h->node("ChartArea/Bars")->childCount(), 50u) << "the chart shows the last 50 runs";
    EXPECT_EQ(label("ChartArea/Top"), "30");
}

TEST_F(RecordsScreen, PagesThroughEveryRunAndGoesBackToTheTitle)
{
    h->tap("Previous");
    EXPECT_EQ(label("Page"), "Page 1 of 8") << "nothing is newer than the first page";
    for (int i = 0; i < 7; ++i) h->tap("Next");
    EXPECT_EQ(label("Page"), "Page 8 of 8");
    // Run 0 is in the fourth row, the last one used on this page. Its seed of 0 is shown as
    // unknown, not as a code.
    EXPECT_EQ(row(3), "12-10 10:10 | Floor 0 | Troll | seed unknown") << "the oldest run, last, seed 0";
    EXPECT_EQ(row(4), "") << "no run left for the row";
    h->tap("Next");
    EXPECT_EQ(label("Page"), "Page 8 of 8");
    h->tap("Previous");
    EXPECT_EQ(label("Page"), "Page 7 of 8");
    h->tap("Close");
    h->frames(1);
    EXPECT_EQ(h->tree().sceneName(), "Title");
}

TEST_F(RecordsScreen, KeysTurnThePages)
{
    struct Case {
        const char* key;
        const char* page;
    };
    // The panel's digits count Newer then Older in reading order; the arrows turn as the pages lie.
    for (const Case& c : {Case{"2", "Page 2 of 8"}, Case{"Right", "Page 3 of 8"}, Case{"1", "Page 2 of 8"},
                          Case{"Left", "Page 1 of 8"}, Case{"Left", "Page 1 of 8"}}) {
        EXPECT_NE(applyKey(h->tree(), c.key).kind, KeyAction::Kind::None) << c.key;
        h->frames(1);
        EXPECT_EQ(label("Page"), c.page) << "after " << c.key;
    }
    EXPECT_EQ(applyKey(h->tree(), "3").kind, KeyAction::Kind::None) << "the page has two buttons besides Back";
}

TEST_F(RecordsScreen, EscapeGoesBackToTheTitle)
{
    // Escape works through the Close button itself, so key and tap share one way out.
    EXPECT_EQ(applyKey(h->tree(), "Escape").target, h->node("Close"));
    h->frames(2);
    EXPECT_EQ(h->tree().sceneName(), "Title");
}

// Whatever a records file held, the screen shows no negative count or time and draws no control byte.
TEST(RecordsScreenOnExtremes, ShowsEveryRunWithinBoundsAndEscaped)
{
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*set)(RecordedRun&);
    };
    const Case cases[] = {
        {"counts at their largest",
         [](RecordedRun& r) {
             r.floor = r.turns = std::numeric_limits<int>::max();
             r.enemiesKilled = {{"Slime", std::numeric_limits<int>::max()}, {"Troll", std::numeric_limits<int>::max()}};
         }},
        {"negative counts",
         [](RecordedRun& r) {
             r.floor = -5, r.enemiesKilled = {{"Slime", -2}};
         }},
        {"times past any play", [](RecordedRun& r) { r.secondsToFloor10 = r.playSeconds = 1e300; }},
        {"control bytes in names",
         [](RecordedRun& r) {
             r.killedBy = "Troll\n\x1b[2J";
             r.endedAt = "2026-12-24T10:00:00\r\n";
             r.enemiesKilled = {{"Slime\x07", 3}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto records = std::make_unique<MemoryRecords>();
        // Run 8 is an ordinary death by Troll on floor 8; each case then overwrites only the
        // fields it is about.
        RecordedRun r = run(8);
        c.set(r);
        // Three copies make the totals add up the largest counts, a sum that does not fit in an
        // int and could show up as a negative number.
        for (int i = 0; i < 3; ++i) records->add(r);
        Headless h(nullptr, std::move(records));
        h.start("Records");
        h.frames(2);
        // Walks every node from the root with a stack of its own, without asking whether a node is
        // active, so hidden texts are checked too.
        std::vector<const Node*> nodes{h.tree().root()};
        std::size_t texts = 0;
        while (!nodes.empty()) {
            const Node* n = nodes.back();
            nodes.pop_back();
            for (std::size_t i = 0; i < n->childCount(); ++i) nodes.push_back(n->child(i));
            if (!n->text()) continue;
            ++texts;
            const std::string& text = n->text()->text;
            // A caption may break its own line; nothing stored may.
            for (char ch : text) {
                if (ch != '\n') {
                    // Without the cast, bytes above 0x7F would be negative where char is signed,
                    // and any UTF-8 text would fail.
                    EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << n->name() << ": " << text;
                }
            }
            // A minus counts only before a digit and at the start of the text or after a space, so
            // the hyphen in a date such as "12-24" is let through.
            for (std::size_t at = text.find('-'); at != std::string::npos; at = text.find('-', at + 1))
                if (at + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 1])) &&
                    (at == 0 || text[at - 1] == ' '))
                    ADD_FAILURE() << "a negative number in " << n->name() << ": " << text;
        }
        // Keeps the loop from passing on a screen that never filled.
        EXPECT_GT(texts, 10u) << "the screen's texts were all looked at";
        EXPECT_EQ(h.node("List/Row0/Floor")->text()->text.rfind("Floor ", 0), 0u) << "the newest run's row is shown";
        for (const char* cell : {"List/Row0/When", "List/Row0/End"})
            EXPECT_EQ(h.node(cell)->text()->text.find('\n'), std::string::npos) << h.node(cell)->text()->text;
    }
}

TEST(RecordsSummary, TopCountsAndClockTimes)
{
    // Ghost and Slime tie at 3 and come out in alphabetical order; the limit of three drops
    // Zombie.
    EXPECT_EQ(topCounts({{"Slime", 3}, {"Troll", 9}, {"Ghost", 3}, {"Zombie", 1}}, 3), "Troll 9, Ghost 3, Slime 3");
    EXPECT_EQ(topCounts({}, 3), "none yet");
    EXPECT_EQ(clockTime(0), "0:00");
    // Fractions are cut, not rounded: 312.9 counts as 312, or 5 minutes 12. From an hour up, the
    // minutes are padded to two digits, so 3912 reads "1:05:12".
    EXPECT_EQ(clockTime(312.9), "5:12");
    EXPECT_EQ(clockTime(3912), "1:05:12");
}

}  // namespace
}  // namespace mh::test
