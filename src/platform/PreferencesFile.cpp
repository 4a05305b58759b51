/*
 * Joins the typed key-value store to its file: the values become text on the way out and are
 * parsed on the way in, while the StoreFile does the disk work.
 */
#include "platform/PreferencesFile.h"

namespace mh {

FilePreferences::FilePreferences(std::filesystem::path file) : store_(std::move(file), "preferences file") {}

std::filesystem::path FilePreferences::defaultLocation() { return StoreFile::defaultFolder() / "preferences.json"; }

std::optional<std::string> FilePreferences::unusableName(const std::filesystem::path& file)
{
    return StoreFile::unusableName(file, "preferences file");
}

StoreLoaded FilePreferences::load(StoreAccess access)
{
    PrefMap values;
    auto read = [&values](const std::string& text, std::string& error) {
        return parsePreferences(text, values, error);
    };
    const StoreFile::Loaded loaded = store_.load(read, "empty preferences", access);
    // Adopted whatever the outcome: the parser fills `values` only on success, so a failed read
    // hands over an empty map.
    adoptLoaded(loaded, std::move(values));
    return loaded;
}

bool FilePreferences::write() { return store_.write(serializePreferences(values())); }

bool FilePreferences::writeSoon()
{
    store_.writeSoon(serializePreferences(values()));
    // True means handed over, not yet on disk.
    return true;
}

}  // namespace mh
