/*
 * Packs the preferences and the run records into one JSON text, reads such a text back, and puts
 * its contents in place of what is stored. read only parses and checks, and the BackupContents it
 * fills is what restore takes. Each half goes through the serializer and parser of its own store,
 * so the rules for valid data stay there. restore writes both new halves before it clears older
 * record items, and a failed write ends it early with false.
 */
#include "web/PageBackup.h"

#include "platform/PreferencesText.h"
#include "platform/RecordsText.h"
#include "web/PageRecords.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace mh {
namespace {

constexpr const char* kFormatKey = "murkhollow-backup";
constexpr int kFormatVersion = 1;

// One part of the backup through the reader of its own store.
template <typename Parse, typename Out>
bool readPart(const nlohmann::json& doc, const char* name, Parse parse, Out& out, std::string& error)
{
    // Indexing a const JSON object needs the key to exist, so contains is asked first.
    if (!doc.contains(name) || !doc[name].is_object()) {
        error = std::string("it holds no ") + name;
        return false;
    }
    std::string why;
    // The part becomes text again because the store's parser takes text, not a JSON tree.
    if (!parse(doc[name].dump(), out, why)) {
        error = std::string("its ") + name + " are damaged (" + why + ")";
        return false;
    }
    return true;
}

}  // namespace

// The key's presence decides, whatever value it holds.
bool BackupContents::hasSavedRun() const { return prefs.contains("BETA_SaveData"); }

std::string PageBackup::make(const Preferences& prefs, Records& records)
{
    RecordsData data{records.newest(0, records.finishedRuns()), records.inPlay()};
    std::reverse(data.runs.begin(), data.runs.end());  // oldest first
    nlohmann::json doc = nlohmann::json::object();
    doc[kFormatKey] = kFormatVersion;
    doc["preferences"] = nlohmann::json::parse(std::string_view(serializePreferences(prefs.values())));
    doc["records"] = nlohmann::json::parse(std::string_view(serializeRecords(data)));
    return doc.dump(1);
}

bool PageBackup::read(std::string_view text, BackupContents& out, std::string& error)
{
    if (text.size() > kMaxBytes) {
        error = "it is larger than any backup the game makes";
        return false;
    }
    // The last argument turns exceptions off: malformed input comes back as a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = "it is not valid JSON (cut short or damaged)";
        return false;
    }
    if (!doc.is_object() || !doc.contains(kFormatKey) || !doc[kFormatKey].is_number_integer()) {
        error = "it is not a Murkhollow backup";
        return false;
    }
    // Compared as long long, so 4294967297 is refused rather than narrowed to 1.
    if (doc[kFormatKey].get<long long>() != kFormatVersion) {
        error = "it was made by another version of the game (backup format " + doc[kFormatKey].dump() + ")";
        return false;
    }
    // Filled aside, so a failure in either part leaves the caller's out untouched.
    BackupContents read;
    if (!readPart(doc, "preferences", parsePreferences, read.prefs, error)) return false;
    if (!readPart(doc, "records", parseRecords, read.records, error)) return false;
    out = std::move(read);
    return true;
}

bool PageBackup::restore(const BackupContents& contents, PageBridge& page, Preferences& prefs)
{
    // Both texts are stored before anything of the old history goes: a full storage changes nothing.
    const std::string first = PageRecords::kFirstFormatItem;
    if (!page.storageWrite(first, serializeRecords(contents.records))) return false;
    // Kept so that a failed flush can put the preferences in memory back.
    const PrefMap before = prefs.values();
    prefs.replaceAll(contents.prefs);
    if (!prefs.flush()) {
        prefs.replaceAll(before);
        page.storageRemove(first);
        return false;
    }
    for (const std::string item : {PageRecords::kSummaryItem, PageRecords::kInPlayItem}) {
        page.storageRemove(item);
        page.storageRemove(item + ".last-good");
    }
    // Counts up from 0 to the first missing item: 0, 1 and 2 present give 3. Removal then runs
    // from the highest down, so an interruption leaves an unbroken row from 0 that the same count
    // still finds.
    std::uint64_t items = 0;
    while (page.storageRead(PageRecords::runsItem(items))) ++items;
    while (items-- > 0) page.storageRemove(PageRecords::runsItem(items));
    return true;
}

}  // namespace mh
