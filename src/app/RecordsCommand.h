#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace mh {

// `murkhollow records list|show N|export FILE`: the recorded runs of the records kept beside the
// preferences file `preferencesFile`, newest first, one of them whole, or all as JSON. Returns the exit code.
int runRecordsCommand(const std::vector<std::string>& args, const std::filesystem::path& preferencesFile,
                      std::ostream& out, std::ostream& err);

}  // namespace mh
