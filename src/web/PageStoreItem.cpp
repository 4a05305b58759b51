/*
 * Keeps one named text in the page's storage with a last good copy beside it. Loading wraps the
 * two keys in a short-lived adapter, through which the shared loadStoreCopies reaches the copies
 * without knowing where they are kept. Writing needs no adapter and calls the bridge directly.
 */
#include "web/PageStoreItem.h"

#include <iostream>

namespace mh {

namespace {

// Holds references to the keys and the name, so it must not outlive the PageStoreItem whose load
// makes it on the stack.
class PageCopies final : public StoreCopies {
public:
    PageCopies(PageBridge& page, const std::string& key, const std::string& lastGoodKey, const std::string& what)
        : page_(page),
          key_(key),
          lastGoodKey_(lastGoodKey),
          what_(what)
    {}

    std::string describe() const override { return what_ + " in the page's storage (" + key_ + ")"; }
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
        const std::string& from = item(copy);
        auto text = page_.storageRead(from);
        if (!text) return "could not keep it aside (it is gone)";
        // The lambda tells which names are already taken, so that an earlier damaged copy is not
        // overwritten.
        const std::string to =
            damagedCopyName(from, [this](const std::string& name) { return page_.storageRead(name).has_value(); });
        // Written before the old item is removed: if the storage refuses, the damaged text still
        // stands under its old key.
        if (!page_.storageWrite(to, *text)) return "could not keep it aside (the page's storage is full)";
        page_.storageRemove(from);
        return "kept it as " + to;
    }

private:
    const std::string& item(Copy copy) const { return copy == Copy::Current ? key_ : lastGoodKey_; }

    PageBridge& page_;
    const std::string& key_;
    const std::string& lastGoodKey_;
    const std::string& what_;
};

}  // namespace

PageStoreItem::PageStoreItem(PageBridge& page, std::string key, std::string lastGoodKey, std::string what)
    : page_(page),
      key_(std::move(key)),
      lastGoodKey_(std::move(lastGoodKey)),
      what_(std::move(what))
{}

StoreLoaded PageStoreItem::load(const StoreReader& read, const std::string& startingAfresh)
{
    PageCopies copies(page_, key_, lastGoodKey_, what_);
    return loadStoreCopies(copies, read, startingAfresh);
}

bool PageStoreItem::write(const std::string& text)
{
    // With nothing under the key, as after load set a damaged copy aside, the last good copy stays
    // untouched.
    if (auto current = page_.storageRead(key_)) page_.storageWrite(lastGoodKey_, *current);
    if (!page_.storageWrite(key_, text)) {
        // Tried again at the end of every frame that changes the store; one line is enough.
        if (!writeFailureReported_) std::cerr << "murkhollow: cannot write " << key_ << " to the page's storage\n";
        writeFailureReported_ = true;
        return false;
    }
    writeFailureReported_ = false;
    return true;
}

}  // namespace mh
