#pragma once

#include "platform/Preferences.h"
#include "platform/Records.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace mh {

// A backup of the player's history as one file the page downloads: the preferences (with the saved
// run) and the records, each in its own documented form, under {"murkhollow-backup": 1, ...}. A
// backup picked to restore is checked by the same readers as the stores themselves.
struct BackupContents {
    PrefMap prefs;
    RecordsData records;

    bool hasSavedRun() const;
};

class PageBackup {
public:
    // Beyond both stores at their own read limits: a bigger file was never made by the game.
    static constexpr std::size_t kMaxBytes = 160u * 1024u * 1024u;

    static std::string make(const Preferences& prefs, const Records& records);
    // Fills `out` only on success; otherwise says why in `error`, in words for the player.
    static bool read(std::string_view text, BackupContents& out, std::string& error);
    // Replaces both stores with the backup's, the records made durable first; false when a store
    // refused the write (what it held is then kept in memory and written at the next change).
    static bool restore(BackupContents contents, Preferences& prefs, Records& records);
};

}  // namespace mh
