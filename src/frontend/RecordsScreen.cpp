#include "frontend/RecordsScreen.h"

#include "frontend/RecordsSummary.h"
#include "platform/NumberText.h"
#include "platform/Records.h"
#include "platform/Services.h"
#include "run/SeedCode.h"
#include "scene/BehaviourRegistry.h"
#include "scene/SceneTree.h"

#include <algorithm>
#include <functional>

namespace mh {

MH_REGISTER_BEHAVIOUR(RecordsScreen)

namespace {
// The chart shows this many of the latest runs; the list pages through them all.
constexpr std::size_t kChartRuns = 50;

void bind(Node* owner, Node* button, std::function<void()> call)
{
    if (button && button->button()) button->button()->onClick.addListener(owner, std::move(call));
}

void say(const TextRef& label, std::string text)
{
    if (Text* t = label.get()) t->text = std::move(text);
}

const std::vector<RecordedRun>& runsOf(const Services& s)
{
    static const std::vector<RecordedRun> none;
    return s.records ? s.records->data().runs : none;
}

// "12-24 18:05  Floor 9  Slime  014-962-352", from "2026-12-24T18:05:42".
std::string rowText(const RecordedRun& run)
{
    const std::string when =
        run.endedAt.size() >= 16 ? run.endedAt.substr(5, 5) + " " + run.endedAt.substr(11, 5) : run.endedAt;
    const std::string end = run.ending == "abandon" ? "abandoned" : run.killedBy.empty() ? "unknown" : run.killedBy;
    return when + "   Floor " + std::to_string(run.floor) + "   " + end + "   " +
           (run.seed == kUnknownSeed ? std::string("seed unknown") : seedCode(run.seed)) +
           (run.daily.empty() ? "" : "  daily");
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

    const RecordsSummary s = services().records ? summarize(services().records->data()) : RecordsSummary{};
    say(BestFloorText, "Deepest floor: " + std::to_string(s.deepestFloor));
    say(BestKillsText, "Most kills in a run: " + std::to_string(s.mostKills));
    say(FastestText, "Fastest to floor 10: " + (s.fastestToFloor10 ? clockTime(*s.fastestToFloor10) : "not yet"));
    say(RunsText, "Runs: " + std::to_string(s.runs) + " (" + counted(s.deaths, "death", "deaths") + ", " +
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
    const auto& runs = runsOf(services());
    if (!chart) return;
    const std::size_t first = runs.size() > kChartRuns ? runs.size() - kChartRuns : 0;
    const std::size_t shown = runs.size() - first;
    int top = 10;  // a round top a little above the deepest floor shown
    for (std::size_t i = first; i < runs.size(); ++i) top = std::max(top, (runs[i].floor + 10) / 10 * 10);
    say(ChartTop, std::to_string(top));
    say(ChartText, shown == 0 ? "No runs yet: the floor each run reaches shows here"
                              : "Floor reached, last " + counted(static_cast<long long>(shown), "run", "runs") +
                                    ", oldest on the left");
    for (std::size_t i = 0; i < shown; ++i) {
        const RecordedRun& run = runs[first + i];
        auto bar = std::make_unique<Node>("Bar" + std::to_string(i));
        const float slot = 1.0f / static_cast<float>(std::max<std::size_t>(shown, 10));
        const float x0 = slot * static_cast<float>(i);
        // A floor-0 run still shows a sliver, so no run is missing from the chart.
        const float height = std::max(0.02f, static_cast<float>(run.floor) / static_cast<float>(top));
        bar->rect.setAnchors({x0 + slot * 0.15f, 0}, {x0 + slot * 0.85f, height});
        bar->addImage().color = run.ending == "abandon" ? Color{0.55f, 0.55f, 0.6f, 1} : Color{0.85f, 0.35f, 0.25f, 1};
        chart->addChild(std::move(bar));
    }
}

int RecordsScreen::pageCount() const
{
    const auto rows = List ? static_cast<int>(List->childCount()) : 0;
    const auto runs = static_cast<int>(runsOf(services()).size());
    return rows == 0 ? 1 : std::max(1, (runs + rows - 1) / rows);
}

void RecordsScreen::showPage()
{
    Page = std::clamp(Page, 0, pageCount() - 1);
    const auto& runs = runsOf(services());
    Node* list = List.get();
    const std::size_t rows = list ? list->childCount() : 0;
    for (std::size_t r = 0; r < rows; ++r) {
        Text* text = list->child(r)->text();
        if (!text) continue;
        const std::size_t newest = static_cast<std::size_t>(Page) * rows + r;  // 0: the newest run
        text->text = newest < runs.size() ? rowText(runs[runs.size() - 1 - newest]) : "";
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
