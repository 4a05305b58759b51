#include "web/PageStore.h"

#include "platform/PreferencesText.h"
#include "platform/StoreCopies.h"

#include <iostream>

namespace mh {

namespace {

class PageCopies final : public StoreCopies {
public:
    explicit PageCopies(PageBridge& page) : page_(page) {}

    std::string describe() const override
    {
        return std::string("preferences in the page's storage (") + PageStore::kItem + ")";
    }
    bool exists(Copy copy) override { return page_.storageRead(item(copy)).has_value(); }
    bool read(Copy copy, std::string& text, std::string& error) override
    {
        auto stored = page_.storageRead(item(copy));
        if (!stored) {
            error = "cannot be read";
            return false;
        }
        text = std::move(*stored);
        return true;
    }
    std::string keepAside(Copy copy) override
    {
        const std::string from = item(copy);
        auto text = page_.storageRead(from);
        if (!text) return "could not keep it aside (it is gone)";
        const std::string to =
            damagedCopyName(from, [this](const std::string& name) { return page_.storageRead(name).has_value(); });
        if (!page_.storageWrite(to, *text)) return "could not keep it aside (the page's storage is full)";
        page_.storageRemove(from);
        return "kept it as " + to;
    }

private:
    static std::string item(Copy copy) { return copy == Copy::Current ? PageStore::kItem : PageStore::kLastGoodItem; }
    PageBridge& page_;
};

}  // namespace

void PageStore::load()
{
    PageCopies copies(page_);
    PrefMap values;
    auto read = [&values](const std::string& text, std::string& error) {
        return parsePreferences(text, values, error);
    };
    const StoreLoaded loaded = loadStoreCopies(copies, read, "empty preferences");
    if (loaded == StoreLoaded::Current || loaded == StoreLoaded::LastGood) replaceAll(std::move(values));
    else replaceAll({});
    // A restored last good copy is written back under the store's own name at once.
    if (loaded == StoreLoaded::LastGood) flush();
    else markClean();
}

bool PageStore::write()
{
    // The copy now current becomes the last good one before the new text replaces it.
    if (auto current = page_.storageRead(kItem)) page_.storageWrite(kLastGoodItem, *current);
    if (!page_.storageWrite(kItem, serializePreferences(values()))) {
        // Tried again at the end of every frame that changes the store; one line is enough.
        if (!writeFailureReported_) std::cerr << "murkhollow: cannot write " << kItem << " to the page's storage\n";
        writeFailureReported_ = true;
        return false;
    }
    writeFailureReported_ = false;
    return true;
}

}  // namespace mh
