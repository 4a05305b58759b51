/*
 * Holds the table of saved run numbers against two things: the written save format and the real
 * save and restore. The first test parses the run's table out of the Markdown document into a map,
 * then strikes off each row that a saved number accounts for, so that both an undocumented number
 * and a leftover row fail. The second test writes through one game and restores through another,
 * walking the same list of numbers each time. The helpers above the tests turn keys and bounds
 * into the document's own spelling so that they can be compared as text.
 */
#include "FightFixture.h"

#include "platform/Preferences.h"
#include "save/RunSchema.h"
#include "state/SaveScript.h"
#include "state/ShopManager.h"
#include "state/StatsManagerScript.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <variant>

namespace mh::test {
namespace {

// The result points into the live game, so it must not outlive the Fight it was taken from.
RunParts partsOf(Fight& game)
{
    return {&game.fm(), &game.stats(), &game.attack(), game.node("Shop")->get<ShopManager>(),
            game.node("Inventory/Stats")->get<StatsManagerScript>()};
}

std::string_view keyOf(const SavedNumber& n)
{
    return std::visit([](const auto& v) { return v.key; }, n);
}

// "−1,000,000 to 1,000,000", as the document writes a range.
std::string writtenNumber(double value)
{
    // The sign is dropped here and put back at the end, so that it never counts as a digit when
    // grouping. Commas go in from the right: 1000000 has seven digits, gets one at 4 and then one
    // at 1, and becomes 1,000,000.
    std::string digits = std::to_string(static_cast<long long>(std::llround(std::fabs(value))));
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return (value < 0 ? "\u2212" : "") + digits;
}
template <typename Range>
std::string written(const Range& r)
{
    return writtenNumber(r.low) + " to " + writtenNumber(r.high);
}

// The rows of the run's table in docs/save-format.md: each key (or pattern, with {i} for *i*) and
// the type and bounds its row gives.
std::map<std::string, std::pair<std::string, std::string>> documentedRunKeys()
{
    std::ifstream file(std::string(MURKHOLLOW_ASSETS) + "/../docs/save-format.md");
    // A document that cannot be opened leaves the text empty and so the map too, which the caller
    // asserts against.
    std::stringstream text;
    text << file.rdbuf();
    std::map<std::string, std::pair<std::string, std::string>> keys;
    std::string line;
    bool inRun = false;
    while (std::getline(text, line)) {
        // Only another "### " heading ends the section; deeper or shallower headings leave it
        // open.
        if (line.rfind("### ", 0) == 0) inRun = line.rfind("### The run", 0) == 0;
        if (!inRun || line.rfind("| `", 0) != 0) continue;
        std::vector<std::string> cells;
        // A cell counts only when " | " follows it, so the last column is dropped: "| `A` | int |
        // 0 to 9 | note |" yields `A`, int and 0 to 9.
        for (std::size_t at = 2, bar; (bar = line.find(" | ", at)) != std::string::npos; at = bar + 3)
            cells.push_back(line.substr(at, bar - at));
        if (cells.size() < 3) continue;
        std::string names;
        for (char c : cells[0])
            if (c != '`') names += c;
        for (std::size_t i; (i = names.find("*i*")) != std::string::npos;) names.replace(i, 3, "{i}");
        std::stringstream list(names);
        // Names that share a row, parted by commas, each get its type and bounds. A span such as
        // "Card0 … Card4" has no comma and stays one key.
        for (std::string name; std::getline(list, name, ',');) {
            name.erase(0, name.find_first_not_of(' '));
            keys[name] = {cells[1], cells[2]};
        }
    }
    return keys;
}

TEST(RunSchema, TheSaveFormatGivesEveryNumberOfTheRunItsTypeAndBounds)
{
    auto documented = documentedRunKeys();
    ASSERT_FALSE(documented.empty()) << "no table of the run in docs/save-format.md";
    for (const SavedNumber& number : savedRunNumbers()) {
        const std::string key(keyOf(number));
        const auto row = documented.find(key);
        ASSERT_NE(row, documented.end()) << key << " is saved but not in the document's table of the run";
        const bool isInt = std::holds_alternative<SavedInt>(number);
        EXPECT_EQ(row->second.first, isInt ? "int" : "float") << key;
        EXPECT_EQ(row->second.second,
                  isInt ? written(std::get<SavedInt>(number).bounds) : written(std::get<SavedFloat>(number).bounds))
            << key;
        // Erasing the row also makes a second number with the same key fail its lookup.
        documented.erase(row);
    }
    for (const SavedEnemyNumber& number : savedEnemyNumbers()) {
        std::string pattern(number.keys[0]);
        // The first enemy's key stands for the whole row of enemies; its first 0 is taken as the
        // index.
        pattern.replace(pattern.find('0'), 1, "{i}");
        const auto row = documented.find(pattern);
        ASSERT_NE(row, documented.end()) << pattern << " is saved but not in the document's table of the run";
        EXPECT_EQ(row->second, std::make_pair(std::string("int"), written(number.bounds))) << pattern;
        documented.erase(row);
    }
    // What remains is what the table of numbers does not drive: the marker, the row's size, the
    // enemies' and cards' names and the hand's and items' slots, which their own code walks.
    std::vector<std::string> rest;
    for (const auto& [key, row] : documented) rest.push_back(key);
    EXPECT_EQ(rest, (std::vector<std::string>{"BETA_SaveData", "Card0 … Card4", "Card0Floors … Card4Floors",
                                              "Enemy0 … Enemy3", "EnemyCount", "Item1 … Item4"}));
}

// Every number goes through the one table both ways: saved under its key with its type, and read
// back from a store holding the largest value of that type as its bound.
TEST(RunSchema, EveryNumberIsSavedUnderItsKeyAndRestoredWithinItsBounds)
{
    Fight first;
    first.begin({"Slime"});
    const RunParts run = partsOf(first);
    int value = 1000;
    for (const SavedNumber& number : savedRunNumbers())
        std::visit(
            [&](const auto& n) {
                // Each field gets a number of its own, from 1001 up, so two fields saved under
                // each other's keys would show.
                n.field(run) = static_cast<std::remove_reference_t<decltype(n.field(run))>>(++value);
            },
            number);
    SaveScript::SaveGame(&first.tree());

    // Counting starts over to meet the same numbers again, which relies on the list keeping its
    // order.
    value = 1000;
    // Starting from a real save keeps the entries that are not in the list, and only the numbers
    // are pushed to their extremes.
    PrefMap extreme = first.prefs().values();
    for (const SavedNumber& number : savedRunNumbers()) {
        const std::string key(keyOf(number));
        ++value;
        if (std::holds_alternative<SavedInt>(number)) {
            EXPECT_EQ(first.prefs().values().at(key), PrefValue(std::int32_t{value})) << key;
            extreme[key] = std::numeric_limits<std::int32_t>::max();
        } else {
            EXPECT_EQ(first.prefs().values().at(key), PrefValue(static_cast<float>(value))) << key;
            extreme[key] = std::numeric_limits<float>::max();
        }
    }

    auto store = std::make_unique<MemoryPreferences>();
    store->replaceAll(extreme);
    Fight restored(std::move(store));
    restored.frames(1);
    const RunParts back = partsOf(restored);
    for (const SavedNumber& number : savedRunNumbers()) {
        if (const auto* n = std::get_if<SavedInt>(&number)) {
            EXPECT_EQ(n->field(back), n->bounds.high) << n->key;
        } else if (const auto* f = std::get_if<SavedFloat>(&number)) {
            EXPECT_EQ(f->field(back), f->bounds.high) << f->key;
        }
    }
}

}  // namespace
}  // namespace mh::test
