#pragma once

#include "platform/Preferences.h"
#include "platform/Records.h"
#include "web/PageBridge.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace mh {

// A backup of the player's history as one file the page downloads: the preferences (with the saved
// run) and the records, each in its documented form (the records as `records export` writes them),
// under {"murkhollow-backup": 1, ...}. A backup picked to restore is checked by the same readers as
// the stores themselves.
struct BackupContents {
    PrefMap prefs;
    RecordsData records;

    bool hasSavedRun() const;
};

class PageBackup {
public:
    // Beyond both stores at their own read limits: a bigger file was never made by the game.
    static constexpr std::size_t kMaxBytes = 160u * 1024u * 1024u;

    static std::string make(const Preferences& prefs, Records& records);
    // Fills `out` only on success; otherwise says why in `error`, in words for the player.
    static bool read(std::string_view text, BackupContents& out, std::string& error);
    // Replaces the history in the page's storage with the backup's: the records in their first
    // format, which the next load converts, and the preferences; then the journal's items go, the
    // summary first and the first runs item last, so a start after any interruption reads one
    // history, never a mix. The game must then start again from the storage. False when the
    // storage refused, and nothing was replaced.
    static bool restore(const BackupContents& contents, PageBridge& page, Preferences& prefs);
};

}  // namespace mh
