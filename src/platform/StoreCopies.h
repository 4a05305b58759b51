#pragma once

#include <functional>
#include <string>

namespace mh {

// The copies a store keeps wherever it lives (files on the desktop, the page's storage on the
// web): the current one, the last good one, and room to put a damaged one aside.
class StoreCopies {
public:
    enum class Copy { Current, LastGood };
    virtual ~StoreCopies() = default;

    // How the report names the store: "preferences file /home/a/.local/share/murkhollow/preferences.json".
    virtual std::string describe() const = 0;
    virtual bool exists(Copy copy) = 0;
    // The copy's text; false with the reason in `error` when it cannot be read.
    virtual bool read(Copy copy, std::string& text, std::string& error) = 0;
    // Moves a damaged copy aside under a name of its own, never over another; says where, or why not.
    virtual std::string keepAside(Copy copy) = 0;
};

enum class StoreLoaded {
    Fresh,     // no copy at all: the first start, silent
    Current,   // the current copy was read
    LastGood,  // the current copy was damaged or missing, the last good one was read (and said so)
    Nothing,   // both were damaged (and said so); nothing was read
};

// Reads a copy's text into the store; false, with the reason, when the text is damaged.
using StoreReader = std::function<bool(const std::string& text, std::string& error)>;

// Reads the current copy through `read`, else the last good one. Every damaged copy is kept aside,
// never overwritten, and the whole story is one line on stderr ending "starting with
// `startingAfresh`" when nothing could be read.
StoreLoaded loadStoreCopies(StoreCopies& copies, const StoreReader& read, const std::string& startingAfresh);

// "<name>.damaged-YYYYMMDD-HHMMSS", then "-2", "-3" ... until `taken` says the name is free.
std::string damagedCopyName(const std::string& name, const std::function<bool(const std::string&)>& taken);

}  // namespace mh
