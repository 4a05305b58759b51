/*
 * Parses the stored text into a local RecordsData, which adoptLoaded takes over together with the
 * load's outcome; each write serializes the whole of the current data.
 */
#include "web/PageRecords.h"

#include "platform/RecordsText.h"

namespace mh {

PageRecords::PageRecords(PageBridge& page) : item_(page, kItem, kLastGoodItem, "records") {}

void PageRecords::load()
{
    RecordsData data;
    auto read = [&data](const std::string& text, std::string& error) { return parseRecords(text, data, error); };
    const StoreLoaded loaded = item_.load(read, "no records");
    adoptLoaded(loaded, std::move(data));
}

bool PageRecords::write() { return item_.write(serializeRecords(data())); }

}  // namespace mh
