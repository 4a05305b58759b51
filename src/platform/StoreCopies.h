#pragma once

#include "platform/Preferences.h"

#include <functional>
#include <map>
#include <string>

namespace mh {

// The copies a preferences store keeps wherever it lives (files on the desktop, the page's storage
// on the web): the current one, the last good one, and room to put a damaged one aside.
class StoreCopies {
public:
    enum class Copy { Current, LastGood };
    virtual ~StoreCopies() = default;

    // How the report names the store: "preferences file /home/a/.local/share/murkhollow/preferences.json".
    virtual std::string describe() const = 0;
    virtual bool exists(Copy copy) = 0;
    // The copy's values; false with the reason in `error` when it cannot be read or is damaged.
    virtual bool read(Copy copy, std::map<std::string, PrefValue, std::less<>>& out, std::string& error) = 0;
    // Moves a damaged copy aside under a name of its own, never over another; says where, or why not.
    virtual std::string keepAside(Copy copy) = 0;
};

struct LoadedStore {
    std::map<std::string, PrefValue, std::less<>> values;
    bool restoredLastGood = false;  // the caller writes it back, so the current copy is whole again
};

// The current copy when it reads; else the last good copy; else an empty store. Whatever went
// wrong is told in one line on stderr and every damaged copy is kept aside, never overwritten.
// The first start, with no copy at all, is silent.
LoadedStore loadStoreCopies(StoreCopies& copies);

// "<name>.damaged-YYYYMMDD-HHMMSS", then "-2", "-3" ... until `taken` says the name is free.
std::string damagedCopyName(const std::string& name, const std::function<bool(const std::string&)>& taken);

}  // namespace mh
