#include "frontend/RecordsScreen.h"

#include "draw/Palette.h"
#include "frontend/RecordsSummary.h"
#include "platform/NumberText.h"
#include "platform/Printable.h"
#include "platform/Records.h"
#include "platform/Services.h"
#include "run/SeedCode.h"
#include "scene/BehaviourRegistry.h"
#include "scene/SceneTree.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

namespace mh {

MH_REGISTER_BEHAVIOUR(RecordsScreen)

namespace {
// A missing node, or one without a button, is skipped, so a scene may leave any of these buttons
// out.
void bind(Node* owner, Node* button, std::function<void()> call)
{
    if (button && button->button()) button->button()->onClick.addListener(owner, std::move(call));
}

void say(const TextRef& label, std::string text)
{
    if (Text* t = label.get()) t->text = std::move(text);
}

const RecordsTotals& totalsOf(const Services& s)
{
    static const RecordsTotals none;
    return s.records ? s.records->totals() : none;
}

// A row's columns, each at the same place on every row, so the runs read down as a table.
struct Column {
    const char* name;
    float from, to;  // across the row
};
// The seed takes the widest: a daily one reads "539-608-082  daily", which large text needs room for.
constexpr Column kColumns[] = {{"When", 0, 0.24f}, {"Floor", 0.25f, 0.41f}, {"End", 0.42f, 0.61f}, {"Seed", 0.62f, 1}};

// "12-24 18:05", "Floor 9", "Slime", "014-962-352", from "2026-12-24T18:05:42".
std::array<std::string, 4> rowColumns(const RecordedRun& run)
{
    // Stored names are the file's to say: control bytes are shown escaped, never drawn as they are.
    const std::string when = printable(
        run.endedAt.size() >= 16 ? run.endedAt.substr(5, 5) + " " + run.endedAt.substr(11, 5) : run.endedAt, 20);
    const std::string end = run.ending == "abandon" ? "abandoned"
                            : run.killedBy.empty()  ? "unknown"
                                                    : printable(run.killedBy, 24);
    return {when, "Floor " + std::to_string(run.floor), end,
            (run.seed == kUnknownSeed ? std::string("seed unknown") : seedCode(run.seed)) +
                (run.daily.empty() ? "" : "  daily")};
}

// Each row's own label gives its columns their look; the row itself then shows nothing.
void layColumns(Node& row)
{
    const Text* look = row.text();
    if (!look || row.child(kColumns[0].name)) return;
    for (const Column& c : kColumns) {
        Node* cell = row.addChild(std::make_unique<Node>(c.name));
        cell->rect.setAnchors({c.from, 0}, {c.to, 1});
        Text& text = cell->addText();
        text.color = look->color;
        text.fontSize = look->fontSize;
        text.align = TextAlign::Left;
    }
    row.text()->text.clear();
}
}  // namespace

void RecordsScreen::fields(FieldVisitor& v)
{
    v("BestFloorText", BestFloorText);
    v("BestKillsText", BestKillsText);
    v("FastestText", FastestText);
    v("RunsText", RunsText);
    v("DeathsText", DeathsText);
    v("KillsText", KillsText);
    v("DailyText", DailyText);
    v("Chart", Chart);
    v("ChartTop", ChartTop);
    v("ChartText", ChartText);
    v("List", List);
    v("PageText", PageText);
    v("Page", Page);
}

void RecordsScreen::start()
{
    bind(node(), node()->child("Next"), [this] { NextPage(); });
    bind(node(), node()->child("Previous"), [this] { PreviousPage(); });
    bind(node(), node()->child("Close"), [this] { Close(); });

    const RecordsTotals& s = totalsOf(services());
    say(BestFloorText, "Deepest floor: " + std::to_string(s.deepestFloor));
    say(BestKillsText, "Most kills in a run: " + std::to_string(s.mostKills));
    say(FastestText, "Fastest to floor 10: " + (s.fastestToFloor10 ? clockTime(*s.fastestToFloor10) : "not yet"));
    say(RunsText, "Runs: " + std::to_string(s.runs) + " (" + counted(static_cast<long long>(s.deaths), "death", "deaths") + ", " +
                      std::to_string(s.abandoned) + " abandoned)");
    say(DeathsText, "Killed by: " + topCounts(s.deathsByCause, 3));
    say(KillsText, "Kills: " + topCounts(s.killsByKind, 3));
    const auto today = s.dailyBest.find(isoDate(mh::today()));
    say(DailyText, "Today's dungeon: " +
                       (today == s.dailyBest.end() ? "not played yet" : "floor " + std::to_string(today->second)));
    drawChart();
    showPage();
}

void RecordsScreen::drawChart()
{
    Node* chart = Chart.get();
    const auto& runs = totalsOf(services()).lastRuns;
    if (!chart) return;
    const std::size_t shown = runs.size();
    int top = 10;  // a round top a little above the deepest floor shown
    for (const ChartBar& run : runs) top = std::max(top, (std::min(run.floor, 1'000'000'000) + 10) / 10 * 10);
    say(ChartTop, std::to_string(top));
    say(ChartText, shown == 0 ? "No runs yet: the floor each run reaches shows here"
                              : "Floor reached, last " + counted(static_cast<long long>(shown), "run", "runs") +
                                    ", oldest on the left\nRed bars: deaths, grey bars: abandoned runs");
    for (std::size_t i = 0; i < shown; ++i) {
        const ChartBar& run = runs[i];
        auto bar = std::make_unique<Node>("Bar" + std::to_string(i));
        const float slot = 1.0f / static_cast<float>(std::max<std::size_t>(shown, 10));
        const float x0 = slot * static_cast<float>(i);
        // A floor-0 run still shows a sliver, so no run is missing from the chart.
        const float height = std::max(0.02f, static_cast<float>(run.floor) / static_cast<float>(top));
        bar->rect.setAnchors({x0 + slot * 0.15f, 0}, {x0 + slot * 0.85f, height});
        bar->addImage().color = run.abandoned ? palette::Ash : palette::Health;
        chart->addChild(std::move(bar));
    }
}

int RecordsScreen::pageCount() const
{
    const std::uint64_t rows = List ? List->childCount() : 0;
    const std::uint64_t runs = totalsOf(services()).runs;
    // A page number is an int: a history too long to page through to its end stops at the last page that is.
    return rows == 0 ? 1 : static_cast<int>(std::clamp<std::uint64_t>((runs + rows - 1) / rows, 1, 1'000'000'000));
}

void RecordsScreen::showPage()
{
    Page = std::clamp(Page, 0, pageCount() - 1);
    Node* list = List.get();
    const std::size_t rows = list ? list->childCount() : 0;
    // Only the page shown is read from the records, however long the history.
    const std::vector<RecordedRun> runs =
        services().records && rows > 0 ? services().records->newest(static_cast<std::uint64_t>(Page) * rows, rows)
                                       : std::vector<RecordedRun>{};
    for (std::size_t r = 0; r < rows; ++r) {
        Node& row = *list->child(r);
        layColumns(row);
        const auto columns = r < runs.size() ? rowColumns(runs[r]) : std::array<std::string, 4>{};
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (Node* cell = row.child(kColumns[c].name); cell && cell->text()) cell->text()->text = columns[c];
    }
    say(PageText, "Page " + std::to_string(Page + 1) + " of " + std::to_string(pageCount()));
}

void RecordsScreen::NextPage()
{
    ++Page;
    showPage();
}

void RecordsScreen::PreviousPage()
{
    --Page;
    showPage();
}

void RecordsScreen::Close() { tree().loadScene("Title"); }

}  // namespace mh
