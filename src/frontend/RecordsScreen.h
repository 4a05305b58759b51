#pragma once

#include "scene/Behaviour.h"

namespace mh {

// The Records scene: bests, totals, today's daily dungeon, a chart of the floor each of the last
// runs reached, and the runs themselves, newest first, a page at a time. "Close" goes back to the title.
class RecordsScreen : public BehaviourOf<RecordsScreen> {
public:
    static constexpr const char* TypeName = "RecordsScreen";

    TextRef BestFloorText;
    TextRef BestKillsText;
    TextRef FastestText;
    TextRef RunsText;
    TextRef DeathsText;
    TextRef KillsText;
    TextRef DailyText;
    NodeRef Chart;      // the bars are made in here, one per run, oldest on the left
    TextRef ChartTop;   // the floor the chart's top stands for
    TextRef ChartText;  // what the chart shows
    NodeRef List;       // rows "Row0".."RowN", filled a page at a time in columns laid out from each row's text
    TextRef PageText;
    int Page = 0;  // 0: the newest runs

    void fields(FieldVisitor& v) override;
    void start() override;

    void NextPage();
    void PreviousPage();
    void Close();

private:
    void drawChart();
    void showPage();
    int pageCount() const;
};

}  // namespace mh
