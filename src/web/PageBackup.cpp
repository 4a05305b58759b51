#include "web/PageBackup.h"

#include "platform/PreferencesText.h"
#include "platform/RecordsText.h"

#include <nlohmann/json.hpp>

namespace mh {
namespace {

constexpr const char* kFormatKey = "murkhollow-backup";
constexpr int kFormatVersion = 1;

// One part of the backup through the reader of its own store.
template <typename Parse, typename Out>
bool readPart(const nlohmann::json& doc, const char* name, Parse parse, Out& out, std::string& error)
{
    if (!doc.contains(name) || !doc[name].is_object()) {
        error = std::string("it holds no ") + name;
        return false;
    }
    std::string why;
    if (!parse(doc[name].dump(), out, why)) {
        error = std::string("its ") + name + " are damaged (" + why + ")";
        return false;
    }
    return true;
}

}  // namespace

bool BackupContents::hasSavedRun() const { return prefs.contains("BETA_SaveData"); }

std::string PageBackup::make(const Preferences& prefs, const Records& records)
{
    nlohmann::json doc = nlohmann::json::object();
    doc[kFormatKey] = kFormatVersion;
    doc["preferences"] = nlohmann::json::parse(serializePreferences(prefs.values()));
    doc["records"] = nlohmann::json::parse(serializeRecords(records.data()));
    return doc.dump(1);
}

bool PageBackup::read(std::string_view text, BackupContents& out, std::string& error)
{
    if (text.size() > kMaxBytes) {
        error = "it is larger than any backup the game makes";
        return false;
    }
    const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = "it is not valid JSON (cut short or damaged)";
        return false;
    }
    if (!doc.is_object() || !doc.contains(kFormatKey) || !doc[kFormatKey].is_number_integer()) {
        error = "it is not a Murkhollow backup";
        return false;
    }
    if (doc[kFormatKey].get<long long>() != kFormatVersion) {
        error = "it was made by another version of the game (backup format " + doc[kFormatKey].dump() + ")";
        return false;
    }
    BackupContents read;
    if (!readPart(doc, "preferences", parsePreferences, read.prefs, error)) return false;
    if (!readPart(doc, "records", parseRecords, read.records, error)) return false;
    out = std::move(read);
    return true;
}

bool PageBackup::restore(BackupContents contents, Preferences& prefs, Records& records)
{
    records.replaceAll(std::move(contents.records));
    const bool recordsKept = records.flush();
    prefs.replaceAll(std::move(contents.prefs));
    return prefs.flush() && recordsKept;
}

}  // namespace mh
