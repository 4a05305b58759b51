#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mh {

// An 8-bit RGBA PNG of `rgba` (four bytes a pixel, rows from the top). Returns the file's bytes.
std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint8_t>& rgba);
// Writes it to `path`; false, with a one-line reason on stderr, when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace mh
