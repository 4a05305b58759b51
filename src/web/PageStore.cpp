/*
 * Lets the parser fill a local PrefMap as the item loads, then moves it with the outcome into
 * adoptLoaded; each write stores all values as one text.
 */
#include "web/PageStore.h"

#include "platform/PreferencesText.h"

namespace mh {

PageStore::PageStore(PageBridge& page) : item_(page, kItem, kLastGoodItem, "preferences") {}

void PageStore::load()
{
    PrefMap values;
    auto read = [&values](const std::string& text, std::string& error) {
        return parsePreferences(text, values, error);
    };
    const StoreLoaded loaded = item_.load(read, "empty preferences");
    adoptLoaded(loaded, std::move(values));
}

bool PageStore::write() { return item_.write(serializePreferences(values())); }

}  // namespace mh
