#pragma once

#include <string>

namespace mh {

// Writes "murkhollow: `line`" and a line break to stderr in one piece, so that the lines of two
// writer threads (the preferences' and the records') never tear each other, its control
// characters escaped.
void sayLine(const std::string& line);

}  // namespace mh
