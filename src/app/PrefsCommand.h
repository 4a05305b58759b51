#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace mh {

// `murkhollow prefs ...`: inspect and repair a preferences file. Returns the exit code.
int runPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& file, std::ostream& out,
                    std::ostream& err);

}  // namespace mh
