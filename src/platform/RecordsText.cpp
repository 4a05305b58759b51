/*
 * Turns runs, totals and the run in play into JSON text and back, checking each value it takes on
 * the way in. The writers build a document and print it through dumpOf; the readers parse with
 * exceptions switched off, check the format key and version where the text carries one, and pass
 * each run to runFromJson, which reads it through RunReader. Results are gathered in locals and
 * handed over at the end, so a failed parse leaves the caller's data as it was and a reason in
 * `error`. The serializers check no limits themselves: withinBounds has to be applied to a run
 * before it gets here.
 */
#include "platform/RecordsText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mh {

namespace {
// The key tells the format and its value the version, so a foreign document is refused before
// anything else in it is read.
constexpr const char* kFormatKey = "murkhollow-records";
constexpr int kFormatVersion = 1;
constexpr const char* kInPlayKey = "murkhollow-run-in-play";
constexpr const char* kTotalsKey = "murkhollow-records-summary";

using nlohmann::json;

// Names come from data and stores: bytes that are not UTF-8 are written as U+FFFD, never thrown on.
std::string dumpOf(const json& doc, int indent = -1)
{
    // An indent of -1 puts the document on one line, and a line break inside a string comes out
    // escaped, so no name can split a journal entry in two.
    return doc.dump(indent, ' ', false, json::error_handler_t::replace);
}

// A name cut to its most, never inside a character.
std::string boundedName(std::string name)
{
    if (name.size() <= kMostNameBytes) return name;
    // name[cut] is the first byte to go. While it is a UTF-8 continuation byte the cut moves back:
    // with a three-byte character at 255 to 257, it goes from 256 to 255 and the character is
    // dropped whole.
    std::size_t cut = kMostNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
    return name;
}

int boundedCount(int n) { return std::clamp(n, 0, kMostRecordedCount); }

// NaN compares false with both bounds, so clamp would not catch it. Infinity becomes 0 as well,
// not the longest time.
double boundedSeconds(double s) { return std::isfinite(s) ? std::clamp(s, 0.0, kMostRecordedSeconds) : 0.0; }

// Names that differ only after the cut fall together and their counts are added. The sum is made
// in 64 bits, as two counts at their most would overflow an int: 1500000000 twice is 3000000000,
// kept as 2000000000.
std::map<std::string, int> boundedCounts(const std::map<std::string, int>& counts)
{
    std::map<std::string, int> out;
    for (const auto& [name, n] : counts) {
        // The map is walked in name order, so with too many names it is the last ones in that
        // order that are dropped, whatever their counts.
        if (out.size() == kMostNamesCounted) break;
        int& kept = out[boundedName(name)];
        kept = boundedCount(
            static_cast<int>(std::min<long long>(static_cast<long long>(kept) + boundedCount(n), kMostRecordedCount)));
    }
    return out;
}

// The keys have to match those in runFromJson, which refuses a run when one of them is missing. A
// new field needs a line in both.
json runToJson(const RecordedRun& run)
{
    return json{{"endedAt", run.endedAt},
                {"ending", run.ending},
                {"floor", run.floor},
                {"killedBy", run.killedBy},
                {"level", run.level},
                {"coins", run.coins},
                {"cardsPlayed", run.cardsPlayed},
                {"enemiesKilled", run.enemiesKilled},
                {"turns", run.turns},
                {"playSeconds", run.playSeconds},
                {"secondsToFloor10", run.secondsToFloor10},
                {"seed", run.seed},
                {"daily", run.daily},
                {"easyMode", run.easyMode},
                {"gameSpeed", run.gameSpeed}};
}

// Reads one run field by field; the first missing or mistyped field is the error.
class RunReader {
public:
    RunReader(const json& object, std::string where) : object_(object), where_(std::move(where)) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    void text(const char* name, std::string& out)
    {
        const json* v = find(name, "a string");
        // The type is checked first because get_ref throws on a value that is not a string. The
        // length is in bytes, as in boundedName.
        if (v && check(v->is_string(), name, "a string") &&
            check(v->get_ref<const std::string&>().size() <= kMostNameBytes, name, "a string of at most 256 bytes"))
            out = v->get<std::string>();
    }
    void count(const char* name, int& out)
    {
        const json* v = find(name, "a whole number");
        if (!v || !check(v->is_number_integer(), name, "a whole number")) return;
        // The range is checked before the conversion, since get<int> narrows without complaint:
        // 4294967297 would arrive as 1.
        if (check(inCountRange(*v), name, "a whole number from 0 to 2000000000")) out = v->get<int>();
    }
    void seconds(const char* name, double& out)
    {
        const json* v = find(name, "a number");
        if (v && check(v->is_number() && std::isfinite(v->get<double>()) && v->get<double>() >= 0 &&
                           v->get<double>() <= kMostRecordedSeconds,
                       name, "a number from 0 to 1e9"))
            out = v->get<double>();
    }
    void seed(const char* name, std::uint64_t& out)
    {
        const json* v = find(name, "a whole number");
        // Unsigned is asked first: a seed above 9223372036854775807 is valid but would turn
        // negative as a long long and be refused.
        if (v && check(v->is_number_unsigned() || (v->is_number_integer() && v->get<long long>() >= 0), name,
                       "a whole number from 0 up"))
            out = v->get<std::uint64_t>();
    }
    void flag(const char* name, bool& out)
    {
        if (const json* v = find(name, "true or false"); v && check(v->is_boolean(), name, "true or false"))
            out = v->get<bool>();
    }
    void speed(const char* name, float& out)
    {
        const json* v = find(name, "a number");
        if (v && check(v->is_number() && v->get<double>() > 0 && v->get<double>() <= 100, name, "a number above 0"))
            out = static_cast<float>(v->get<double>());
    }
    void counts(const char* name, std::map<std::string, int>& out)
    {
        const json* v = find(name, "an object of counts");
        if (!v || !check(v->is_object(), name, "an object of counts")) return;
        // Walking a JSON object this way gives its values without the keys, which is why the names
        // have a check of their own in the loop below.
        if (!check(v->size() <= kMostNamesCounted && std::all_of(v->begin(), v->end(), inCountRange), name,
                   "an object of at most 256 counts from 0 to 2000000000"))
            return;
        std::map<std::string, int> read;
        for (const auto& [key, n] : v->items()) {
            if (!check(key.size() <= kMostNameBytes, name, "an object of counts named in at most 256 bytes")) return;
            read[key] = n.get<int>();
        }
        out = std::move(read);
    }

private:
    static bool inCountRange(const json& n)
    {
        if (n.is_number_unsigned()) return n.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMostRecordedCount);
        return n.is_number_integer() && n.get<std::int64_t>() >= 0 && n.get<std::int64_t>() <= kMostRecordedCount;
    }
    // Gives null once an error is set, so every later read does nothing and the first error stays.
    // That lets runFromJson call the readers in a row and ask ok() once at the end.
    const json* find(const char* name, const char* what)
    {
        if (!ok()) return nullptr;
        auto it = object_.find(name);
        if (it == object_.end()) {
            error_ = where_ + " has no \"" + name + "\" (" + what + ")";
            return nullptr;
        }
        return &*it;
    }
    // The message is put together from where_, the field and the expectation, as in: run 3's
    // "floor" is not a whole number.
    bool check(bool good, const char* name, const char* what)
    {
        if (!good && ok()) error_ = where_ + "'s \"" + name + "\" is not " + what;
        return good && ok();
    }

    // A reference, not a copy: the document has to outlive the reader.
    const json& object_;
    std::string where_;
    std::string error_;
};

// `where` names the run in messages. Keys not asked for here are ignored, and with several broken
// fields the order of the calls decides which one is reported.
bool runFromJson(const json& object, const std::string& where, RecordedRun& out, std::string& error)
{
    // Without this, find() would come up empty on a list or a number and the message would blame a
    // missing "endedAt".
    if (!object.is_object()) {
        error = where + " is not an object";
        return false;
    }
    RecordedRun run;
    RunReader r(object, where);
    r.text("endedAt", run.endedAt);
    r.text("ending", run.ending);
    r.count("floor", run.floor);
    r.text("killedBy", run.killedBy);
    r.count("level", run.level);
    r.count("coins", run.coins);
    r.counts("cardsPlayed", run.cardsPlayed);
    r.counts("enemiesKilled", run.enemiesKilled);
    r.count("turns", run.turns);
    r.seconds("playSeconds", run.playSeconds);
    r.seconds("secondsToFloor10", run.secondsToFloor10);
    r.seed("seed", run.seed);
    r.text("daily", run.daily);
    r.flag("easyMode", run.easyMode);
    r.speed("gameSpeed", run.gameSpeed);
    if (!r.ok()) {
        error = r.error();
        return false;
    }
    out = std::move(run);
    return true;
}

json countsToJson(const std::map<std::string, std::uint64_t>& counts) { return json(counts); }

// Totals may use the full 64 bits, unlike the counts of a single run. The limit on names equals
// RecordsTotals::kMostKinds; were that raised alone, a full summary would be written and then
// refused.
bool countsFromJson(const json& v, std::map<std::string, std::uint64_t>& out)
{
    if (!v.is_object() || v.size() > kMostNamesCounted) return false;
    std::map<std::string, std::uint64_t> read;
    for (const auto& [key, n] : v.items()) {
        if (!n.is_number_unsigned() && !(n.is_number_integer() && n.get<std::int64_t>() >= 0)) return false;
        read[key] = n.get<std::uint64_t>();
    }
    out = std::move(read);
    return true;
}

// False for a missing, negative or fractional value, and also for 7.0, which the parser holds as
// floating point. `out` is then left alone.
bool wholeNumber(const json& doc, const char* name, std::uint64_t& out)
{
    auto it = doc.find(name);
    if (it == doc.end() || !(it->is_number_unsigned() || (it->is_number_integer() && it->get<std::int64_t>() >= 0)))
        return false;
    out = it->get<std::uint64_t>();
    return true;
}

// A document of one of the small formats: an object naming its format with version 1.
bool versioned(const json& doc, const char* key, const char* what, std::string& error)
{
    if (doc.is_discarded()) {
        error = "not valid JSON (truncated or damaged)";
        return false;
    }
    // The order matters: on a const document, operator[] throws if it is not an object and must
    // not be used for a key that is not there.
    if (!doc.is_object() || !doc.contains(key) || !doc[key].is_number_integer()) {
        error = std::string("not ") + what + " (no \"" + key + "\" version)";
        return false;
    }
    if (doc[key].get<long long>() != 1) {
        error = std::string("unknown ") + what + " version " + doc[key].dump();
        return false;
    }
    return true;
}
}  // namespace

RecordedRun withinBounds(RecordedRun run)
{
    run.endedAt = boundedName(std::move(run.endedAt));
    run.ending = boundedName(std::move(run.ending));
    run.killedBy = boundedName(std::move(run.killedBy));
    run.daily = boundedName(std::move(run.daily));
    run.floor = boundedCount(run.floor);
    run.level = boundedCount(run.level);
    run.coins = boundedCount(run.coins);
    run.turns = boundedCount(run.turns);
    run.cardsPlayed = boundedCounts(run.cardsPlayed);
    run.enemiesKilled = boundedCounts(run.enemiesKilled);
    run.playSeconds = boundedSeconds(run.playSeconds);
    run.secondsToFloor10 = boundedSeconds(run.secondsToFloor10);
    // Written as a negated range so that NaN, which fails both comparisons, also becomes 1. The
    // range is the one RunReader::speed accepts.
    if (!(run.gameSpeed > 0 && run.gameSpeed <= 100)) run.gameSpeed = 1.0f;
    return run;
}

// Indented, so it spans many lines, unlike the other texts. "inPlay" is left out when there is no
// run, and parseRecords takes its absence to mean just that.
std::string serializeRecords(const RecordsData& data)
{
    json doc = {{kFormatKey, kFormatVersion}, {"runs", json::array()}};
    for (const auto& run : data.runs) doc["runs"].push_back(runToJson(run));
    if (data.inPlay) doc["inPlay"] = runToJson(*data.inPlay);
    return dumpOf(doc, 1) + "\n";
}

// Not an entry: parseJournalEntry would refuse it for having no "endedAt", so a reader of the
// journal has to step over it.
const std::string kJournalHeader = "{\"murkhollow-records-journal\": 1}\n";

std::string journalEntry(const RecordedRun& run) { return dumpOf(runToJson(run)) + "\n"; }

// The line may still carry its line break, which is whitespace to the parser. A line cut short no
// longer closes its object and fails as JSON.
bool parseJournalEntry(std::string_view line, RecordedRun& out, std::string& error)
{
    json doc = json::parse(line.begin(), line.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON (truncated or damaged)";
        return false;
    }
    return runFromJson(doc, "the run", out, error);
}

std::string serializeInPlay(const std::optional<RecordedRun>& run, std::uint64_t follows)
{
    // No run is written as an explicit null, because parseInPlay treats a missing "run" as damage.
    json doc = {{kInPlayKey, 1}, {"follows", follows}, {"run", run ? runToJson(*run) : json(nullptr)}};
    return dumpOf(doc) + "\n";
}

bool parseInPlay(std::string_view text, std::optional<RecordedRun>& run, std::uint64_t& follows, std::string& error)
{
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (!versioned(doc, kInPlayKey, "a run in play", error)) return false;
    std::uint64_t n = 0;
    if (!wholeNumber(doc, "follows", n) || !doc.contains("run")) {
        error = "no \"follows\" count or no \"run\"";
        return false;
    }
    std::optional<RecordedRun> read;
    if (!doc["run"].is_null()) {
        RecordedRun r;
        if (!runFromJson(doc["run"], "the run in play", r, error)) return false;
        read = std::move(r);
    }
    run = std::move(read);
    follows = n;
    return true;
}

std::string serializeTotals(const TotalsAt& at)
{
    const RecordsTotals& t = at.totals;
    // Made an array at once, so that without runs it is written as [] and not as null, which
    // parseTotals refuses. A bar at floor 12, abandoned, becomes [12,1].
    json chart = json::array();
    for (const ChartBar& bar : t.lastRuns) chart.push_back({bar.floor, bar.abandoned ? 1 : 0});
    json doc = {{kTotalsKey, 1},
                {"entries", at.entries},
                {"journalBytes", at.journalBytes},
                {"runs", t.runs},
                {"deaths", t.deaths},
                {"abandoned", t.abandoned},
                {"deepestFloor", t.deepestFloor},
                {"mostKills", t.mostKills},
                {"fastestToFloor10", t.fastestToFloor10 ? json(*t.fastestToFloor10) : json(nullptr)},
                {"deathsByCause", countsToJson(t.deathsByCause)},
                {"killsByKind", countsToJson(t.killsByKind)},
                {"dailyBest", t.dailyBest},
                {"lastRuns", chart}};
    return dumpOf(doc) + "\n";
}

bool parseTotals(std::string_view text, TotalsAt& out, std::string& error)
{
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (!versioned(doc, kTotalsKey, "a records summary", error)) return false;
    TotalsAt at;
    RecordsTotals& t = at.totals;
    std::uint64_t deepest = 0;
    // The chain stops at the first failure. contains() goes before each doc[...] because on a
    // document that is not const a missing key would be added as null.
    const bool counts = wholeNumber(doc, "entries", at.entries) && wholeNumber(doc, "journalBytes", at.journalBytes) &&
                        wholeNumber(doc, "runs", t.runs) && wholeNumber(doc, "deaths", t.deaths) &&
                        wholeNumber(doc, "abandoned", t.abandoned) && wholeNumber(doc, "deepestFloor", deepest) &&
                        deepest <= static_cast<std::uint64_t>(kMostRecordedCount) &&
                        wholeNumber(doc, "mostKills", t.mostKills) && doc.contains("deathsByCause") &&
                        countsFromJson(doc["deathsByCause"], t.deathsByCause) && doc.contains("killsByKind") &&
                        countsFromJson(doc["killsByKind"], t.killsByKind);
    if (!counts) {
        error = "a count is missing or not a whole number from 0 up";
        return false;
    }
    t.deepestFloor = static_cast<int>(deepest);
    // A missing key reads as null here, and both mean that no run has got there. For the two
    // lookups below null is an error.
    const json& fastest = doc.value("fastestToFloor10", json());
    if (fastest.is_number() && std::isfinite(fastest.get<double>()) && fastest.get<double>() > 0 &&
        fastest.get<double>() <= kMostRecordedSeconds)
        t.fastestToFloor10 = fastest.get<double>();
    else if (!fastest.is_null()) {
        error = "\"fastestToFloor10\" is not a number from 0 to 1e9";
        return false;
    }
    const json& daily = doc.value("dailyBest", json());
    const json& chart = doc.value("lastRuns", json());
    // The same two constants that RecordsTotals::add trims to, so a summary at its fullest still
    // passes.
    if (!daily.is_object() || daily.size() > RecordsTotals::kDailyDays || !chart.is_array() ||
        chart.size() > RecordsTotals::kChartRuns) {
        error = "no \"dailyBest\" of at most 31 days or no \"lastRuns\" of at most 50";
        return false;
    }
    for (const auto& [date, floor] : daily.items()) {
        if (!floor.is_number_integer() || floor.get<std::int64_t>() < 0 ||
            floor.get<std::int64_t>() > kMostRecordedCount) {
            error = "a daily best is not a floor";
            return false;
        }
        t.dailyBest[date] = floor.get<int>();
    }
    for (const json& bar : chart) {
        // The size is checked before bar[0] and bar[1] are touched. Any whole number but 0 in
        // second place counts as abandoned.
        if (!bar.is_array() || bar.size() != 2 || !bar[0].is_number_integer() || bar[0].get<std::int64_t>() < 0 ||
            bar[0].get<std::int64_t>() > kMostRecordedCount || !bar[1].is_number_integer()) {
            error = "a chart bar is not [floor, abandoned]";
            return false;
        }
        t.lastRuns.push_back({bar[0].get<int>(), bar[1].get<int>() != 0});
    }
    out = std::move(at);
    return true;
}

bool parseRecords(std::string_view text, RecordsData& out, std::string& error)
{
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON (truncated or damaged)";
        return false;
    }
    if (!doc.is_object() || !doc.contains(kFormatKey) || !doc[kFormatKey].is_number_integer()) {
        error = "not a records file (no \"murkhollow-records\" version)";
        return false;
    }
    if (doc[kFormatKey].get<long long>() != kFormatVersion) {
        error = "unknown records format version " + doc[kFormatKey].dump();
        return false;
    }
    if (!doc.contains("runs") || !doc["runs"].is_array()) {
        error = "no \"runs\" list";
        return false;
    }
    RecordsData data;
    // One bad run refuses the whole document. Runs are numbered from 1 in the message, so index 0
    // is "run 1".
    for (std::size_t i = 0; i < doc["runs"].size(); ++i) {
        RecordedRun run;
        if (!runFromJson(doc["runs"][i], "run " + std::to_string(i + 1), run, error)) return false;
        data.runs.push_back(std::move(run));
    }
    // Only a missing key means no run in play; a null is refused as not being an object.
    if (doc.contains("inPlay")) {
        RecordedRun run;
        if (!runFromJson(doc["inPlay"], "the run in play", run, error)) return false;
        data.inPlay = std::move(run);
    }
    out = std::move(data);
    return true;
}

}  // namespace mh
