#pragma once

#include "platform/Records.h"

#include <string>
#include <string_view>

namespace mh {

// The text form of the records (docs/records-format.md): versioned JSON, every field of a run written
// out, so a damaged or hand-broken copy is caught whole instead of half-read. The desktop's file and
// the page's storage both keep this text.
std::string serializeRecords(const RecordsData& data);
// Fills `out` only on success; otherwise says why in `error`.
bool parseRecords(std::string_view text, RecordsData& out, std::string& error);

}  // namespace mh
