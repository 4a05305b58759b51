#include "platform/RecordsFile.h"

namespace mh {

namespace {
// A run takes about 450 bytes: room for some 150,000 runs before a file is taken for damage.
constexpr std::size_t kMaxRecordsBytes = 64u << 20;
}  // namespace

FileRecords::FileRecords(std::filesystem::path file) : store_(std::move(file), "records file", kMaxRecordsBytes) {}

std::filesystem::path FileRecords::besidePreferences(const std::filesystem::path& preferencesFile)
{
    auto name = preferencesFile.stem();
    name += ".records.json";
    return preferencesFile.parent_path() / name;
}

StoreLoaded FileRecords::load(StoreAccess access)
{
    RecordsData data;
    auto read = [&data](const std::string& text, std::string& error) { return parseRecords(text, data, error); };
    const StoreFile::Loaded loaded = store_.load(read, "no records", access);
    adoptLoaded(loaded, std::move(data));
    return loaded;
}

bool FileRecords::write() { return store_.write(serializeRecords(data())); }

bool FileRecords::writeSoon()
{
    // A long history takes milliseconds to turn into text (docs/performance.md): the frame only copies it.
    store_.writeSoonFrom([copy = data()] { return serializeRecords(copy); });
    return true;
}

}  // namespace mh
