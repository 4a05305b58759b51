/*
 * Reduces the records of many runs to summary figures and renders them as text, JSON and an SVG
 * bar chart. summarize gathers the per-run numbers into lists and passes each through spreadOf;
 * printSummary and the JSON writer take the finished summary, while the histogram counts floors
 * from the records directly. Nothing is kept between calls, so text, JSON and chart agree only
 * when the caller passes a summary made from the same records and the same options.
 */
#include "sim/SimReport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <numeric>
#include <ostream>
#include <sstream>

namespace mh::sim {

namespace {

// Takes a fraction, not a percentage: 0.375 comes out as "37.5 %".
std::string percent(double share)
{
    std::ostringstream out;
    out << std::fixed << std::setprecision(1) << share * 100 << " %";
    return out.str();
}

std::string describe(const Spread& s)
{
    // A stream of its own keeps the fixed two-decimal format from sticking to the caller's stream.
    std::ostringstream out;
    out << "min " << s.min << ", median " << s.median << ", p90 " << s.p90 << ", max " << s.max << ", mean "
        << std::fixed << std::setprecision(2) << s.mean;
    return out.str();
}

nlohmann::json toJson(const Spread& s)
{
    return {{"min", s.min}, {"median", s.median}, {"p90", s.p90}, {"max", s.max}, {"mean", s.mean}};
}

}  // namespace

// Percentiles go by nearest rank, so each is a value that really occurred. For 1, 2, 3, 10 the
// median rank is ceil(0.5 * 4) = 2, giving 2, and the p90 rank is ceil(3.6) = 4, giving 10. The
// list is taken by value because it gets sorted here.
Spread spreadOf(std::vector<int> values)
{
    Spread s;
    // With no values there is no front element and no count to divide the mean by, so the default
    // Spread is returned.
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    auto rank = [&](double q) {
        auto k = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size())));
        // Ranks count from 1 and indexes from 0; the clamp keeps the subtraction from wrapping
        // below zero and the index inside the list.
        return values[std::clamp<std::size_t>(k, 1, values.size()) - 1];
    };
    s.min = values.front();
    s.median = rank(0.5);
    s.p90 = rank(0.9);
    s.max = values.back();
    // The 0.0 start makes the sum a double, so a large total cannot overflow an int.
    s.mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
    return s;
}

SimSummary summarize(const std::vector<RunRecord>& records)
{
    SimSummary s;
    s.runs = static_cast<int>(records.size());
    std::vector<int> floors, levels, coins, turns;
    int floor8 = 0, boss = 0, beat = 0;
    for (const RunRecord& r : records) {
        floors.push_back(r.floors);
        floor8 += r.floors >= 8;
        boss += r.reachedBoss;
        beat += r.beatBoss;
        // Runs stopped alive stay out of these lists, so the level and coin spreads describe
        // deaths alone.
        if (r.died) {
            ++s.deaths;
            ++s.deathsBy[r.killer];
            levels.push_back(r.level);
            coins.push_back(r.coins);
        }
        s.stalemates += r.stalemate;
        for (const auto& [card, n] : r.cardsPlayed) s.cardsPlayed[card] += n;
        // Floors of all runs go into one list: a run of 20 floors weighs twenty times as much in
        // this spread as a run of one.
        turns.insert(turns.end(), r.turnsPerFloor.begin(), r.turnsPerFloor.end());
        // Keeps the first violation in record order; later ones show only in their own run's JSON
        // entry.
        if (s.violation.empty() && !r.violation.empty()) s.violation = r.violation;
    }
    // Being a double, it makes the shares below true fractions, and the floor of 1 gives 0 rather
    // than a division by zero when there are no runs.
    double n = std::max(1, s.runs);
    s.floors = spreadOf(floors);
    s.reachedFloor8 = floor8 / n;
    s.reachedBoss = boss / n;
    s.beatBoss = beat / n;
    s.levelAtDeath = spreadOf(levels);
    s.coinsAtDeath = spreadOf(coins);
    s.turnsPerFloor = spreadOf(turns);
    return s;
}

void printSummary(std::ostream& out, const SimSummary& s, const SimOptions& o)
{
    out << s.runs << " runs, bot " << o.bot << ", seed " << o.seed << (o.easy ? ", easy mode" : "")
        << (o.afterDeath ? ", after a death" : "")
        << ", stopped alive on floor " << o.maxFloor << "\n";
    out << "floors reached: " << describe(s.floors) << "\n";
    out << "reached floor 8: " << percent(s.reachedFloor8) << "\n";
    out << "first boss (floor " << kFirstBossFloor << "): reached " << percent(s.reachedBoss) << ", beaten "
        << percent(s.beatBoss) << "\n";
    out << "deaths: " << s.deaths << " of " << s.runs
        << "; stalemates (a floor that no move could finish): " << s.stalemates << "\n";
    out << "deaths by enemy:";
    for (const auto& [kind, n] : s.deathsBy) out << " " << kind << " " << n << ";";
    out << "\nlevel at death: " << describe(s.levelAtDeath) << "\n";
    out << "coins at death: " << describe(s.coinsAtDeath) << "\n";
    out << "cards played:";
    for (const auto& [card, n] : s.cardsPlayed) out << " " << card << " " << n << ";";
    out << "\nturns per floor: " << describe(s.turnsPerFloor) << "\n";
    if (!s.violation.empty()) out << "VIOLATION: " << s.violation << "\n";
}

nlohmann::json toJson(const std::vector<RunRecord>& records, const SimSummary& s, const SimOptions& o)
{
    nlohmann::json runs = nlohmann::json::array();
    for (const RunRecord& r : records) {
        runs.push_back({{"seed", r.seed},
                        {"floors", r.floors},
                        {"died", r.died},
                        {"stalemate", r.stalemate},
                        {"killer", r.killer},
                        {"level", r.level},
                        {"coins", r.coins},
                        {"reachedBoss", r.reachedBoss},
                        {"beatBoss", r.beatBoss},
                        {"turnsPerFloor", r.turnsPerFloor},
                        {"cardsPlayed", r.cardsPlayed},
                        {"frames", r.frames},
                        {"violation", r.violation}});
    }
    // The shares stay raw fractions from 0 to 1 here, unlike the percentages in the printed text.
    return {{"bot", o.bot},
            {"seed", o.seed},
            {"easy", o.easy},
            {"afterDeath", o.afterDeath},
            {"maxFloor", o.maxFloor},
            {"summary",
             {{"runs", s.runs},
              {"deaths", s.deaths},
              {"stalemates", s.stalemates},
              {"floors", toJson(s.floors)},
              {"reachedFloor8", s.reachedFloor8},
              {"reachedBoss", s.reachedBoss},
              {"beatBoss", s.beatBoss},
              {"deathsBy", s.deathsBy},
              {"levelAtDeath", toJson(s.levelAtDeath)},
              {"coinsAtDeath", toJson(s.coinsAtDeath)},
              {"cardsPlayed", s.cardsPlayed},
              {"turnsPerFloor", toJson(s.turnsPerFloor)},
              {"violation", s.violation}}},
            {"runs", runs}};
}

std::string floorHistogramSvg(const std::vector<RunRecord>& records, const SimOptions& o)
{
    int top = o.maxFloor;
    // The axis grows to the highest floor reached, so the counting below cannot index past the
    // end.
    for (const RunRecord& r : records) top = std::max(top, r.floors);
    std::vector<int> counts(static_cast<std::size_t>(top) + 1, 0);
    for (const RunRecord& r : records) ++counts[static_cast<std::size_t>(std::max(0, r.floors))];
    // At least 1, since the bar heights are divided by it and every count is zero when there are
    // no records.
    int most = std::max(1, *std::max_element(counts.begin(), counts.end()));

    const double left = 50, bottom = 270, width = 700, height = 220;
    // The bars share the full width: 50 floors get 14 units each, drawn 12 wide to leave a gap.
    const double bar = width / static_cast<double>(counts.size());
    std::ostringstream svg;
    svg << std::fixed << std::setprecision(1);
    svg << R"(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="320" font-family="sans-serif" font-size="11">)"
        << "\n<rect width=\"800\" height=\"320\" fill=\"white\"/>\n";
    svg << "<text x=\"400\" y=\"20\" text-anchor=\"middle\" font-size=\"14\">Floors reached: " << records.size()
        << " runs, bot " << o.bot << ", seed " << o.seed << (o.easy ? ", easy" : "") << (o.afterDeath ? ", after a death" : "") << "</text>\n";
    for (std::size_t i = 0; i < counts.size(); ++i) {
        // Scaled so the fullest floor fills the height: with 12 runs there, a floor with 3 gets
        // 220 * 3 / 12 = 55. Starting from the double height avoids integer division.
        double h = height * counts[i] / most;
        double x = left + bar * static_cast<double>(i);
        bool boss = static_cast<int>(i) == kFirstBossFloor;
        // SVG's y axis points down, so a bar starts at bottom minus its height. The minimum width
        // of 1 keeps bars visible, and the width positive, when there are very many floors.
        svg << "<rect x=\"" << x + 1 << "\" y=\"" << bottom - h << "\" width=\"" << std::max(1.0, bar - 2)
            << "\" height=\"" << h << "\" fill=\"" << (boss ? "#c0392b" : "#2e86c1") << "\"><title>floor " << i << ": "
            << counts[i] << " runs</title></rect>\n";
        // A label on every fifth floor keeps the numbers from crowding; the others can be read
        // from the bar titles.
        if (i % 5 == 0)
            svg << "<text x=\"" << x + bar / 2 << "\" y=\"" << bottom + 14 << "\" text-anchor=\"middle\">" << i
                << "</text>\n";
    }
    svg << "<line x1=\"" << left << "\" y1=\"" << bottom << "\" x2=\"" << left + width << "\" y2=\"" << bottom
        << "\" stroke=\"black\"/>\n";
    svg << "<text x=\"" << left - 6 << "\" y=\"" << bottom - height + 4 << "\" text-anchor=\"end\">" << most
        << "</text>\n<text x=\"" << left - 6 << "\" y=\"" << bottom << "\" text-anchor=\"end\">0</text>\n";
    svg << "<text x=\"400\" y=\"305\" text-anchor=\"middle\">floor reached (the first boss in red)</text>\n</svg>\n";
    return svg.str();
}

}  // namespace mh::sim
