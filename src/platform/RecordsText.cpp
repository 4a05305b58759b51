/*
 * Turns the run history into versioned JSON text and back, with the same checks for finished runs
 * and the one in play. Writing builds a JSON document and dumps it. Reading checks the outer
 * shape, then passes each run through a reader that keeps its first error and skips later fields,
 * so the fields are read in a row and checked once. Results are built in locals and moved out
 * last, so one bad field refuses the whole text.
 */
#include "platform/RecordsText.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace mh {

namespace {
constexpr const char* kFormatKey = "murkhollow-records";
constexpr int kFormatVersion = 1;

using nlohmann::json;

json runToJson(const RecordedRun& run)
{
    // Each name must match the one runFromJson reads. A missing field is an error there, so adding
    // a field to both makes files written before it unreadable.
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
        if (const json* v = find(name, "a string"); v && check(v->is_string(), name, "a string"))
            out = v->get<std::string>();
    }
    void count(const char* name, int& out)
    {
        const json* v = find(name, "a whole number");
        if (!v || !check(v->is_number_integer(), name, "a whole number")) return;
        // An unsigned value too large for long long turns negative here, so the lower bound
        // refuses it: 18446744073709551615 becomes -1.
        long long n = v->get<long long>();
        if (check(n >= 0 && n <= std::numeric_limits<int>::max(), name, "a whole number from 0 up"))
            out = static_cast<int>(n);
    }
    void seconds(const char* name, double& out)
    {
        const json* v = find(name, "a number");
        if (v && check(v->is_number() && std::isfinite(v->get<double>()) && v->get<double>() >= 0, name,
                       "a number from 0 up"))
            out = v->get<double>();
    }
    void seed(const char* name, std::uint64_t& out)
    {
        const json* v = find(name, "a whole number");
        // The unsigned test comes first so that a seed above 2^63 - 1 is accepted without passing
        // through long long, where it would turn negative.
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
        // 100 is allowed and 0 is not; is_number() comes first because get<double>() throws on a
        // string or an object.
        if (v && check(v->is_number() && v->get<double>() > 0 && v->get<double>() <= 100, name, "a number above 0"))
            out = static_cast<float>(v->get<double>());
    }
    void counts(const char* name, std::map<std::string, int>& out)
    {
        const json* v = find(name, "an object of counts");
        if (!v || !check(v->is_object(), name, "an object of counts")) return;
        // Filled apart from `out`, so a bad count halfway through leaves the caller's map as it
        // was.
        std::map<std::string, int> read;
        for (const auto& [key, n] : v->items()) {
            if (!check(n.is_number_integer() && n.get<long long>() >= 0 &&
                           n.get<long long>() <= std::numeric_limits<int>::max(),
                       name, "an object of counts from 0 up"))
                return;
            read[key] = n.get<int>();
        }
        out = std::move(read);
    }

private:
    const json* find(const char* name, const char* what)
    {
        // After an error nothing more is looked up, and the null makes the caller skip its field,
        // so the first error is the one reported.
        if (!ok()) return nullptr;
        auto it = object_.find(name);
        if (it == object_.end()) {
            error_ = where_ + " has no \"" + name + "\" (" + what + ")";
            return nullptr;
        }
        return &*it;
    }
    bool check(bool good, const char* name, const char* what)
    {
        if (!good && ok()) error_ = where_ + "'s \"" + name + "\" is not " + what;
        return good && ok();
    }

    // Held by reference, so the JSON object must outlive the reader.
    const json& object_;
    std::string where_;
    std::string error_;
};

bool runFromJson(const json& object, const std::string& where, RecordedRun& out, std::string& error)
{
    if (!object.is_object()) {
        error = where + " is not an object";
        return false;
    }
    // The defaults in RecordedRun do not stand in for absent fields: a run without "level" is
    // refused, not read as level 1.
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
}  // namespace

std::string serializeRecords(const RecordsData& data)
{
    // The explicit array makes an empty history come out as "runs": [], which parseRecords insists
    // on.
    json doc = {{kFormatKey, kFormatVersion}, {"runs", json::array()}};
    for (const auto& run : data.runs) doc["runs"].push_back(runToJson(run));
    // Left out when no run is in play. The reader takes the missing name as none, but refuses an
    // "inPlay" of null as not an object.
    if (data.inPlay) doc["inPlay"] = runToJson(*data.inPlay);
    return doc.dump(1) + "\n";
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
    for (std::size_t i = 0; i < doc["runs"].size(); ++i) {
        RecordedRun run;
        // Messages count runs from 1: a fault in the first element is reported as "run 1".
        if (!runFromJson(doc["runs"][i], "run " + std::to_string(i + 1), run, error)) return false;
        data.runs.push_back(std::move(run));
    }
    if (doc.contains("inPlay")) {
        RecordedRun run;
        if (!runFromJson(doc["inPlay"], "the run in play", run, error)) return false;
        data.inPlay = std::move(run);
    }
    out = std::move(data);
    return true;
}

}  // namespace mh
