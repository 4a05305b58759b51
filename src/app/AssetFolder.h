#pragma once

#include <filesystem>
#include <optional>

namespace mh {

// Where an installed game keeps its data: <the binary's folder>/../share/murkhollow, when that
// folder holds the game's assets. Empty when the binary runs from a build tree.
std::optional<std::filesystem::path> installedDataFolder();

// The scenes, templates, sprites and sounds: $MURKHOLLOW_ASSETS when set, else the installed
// data's assets folder, else the folder the build was made from.
std::filesystem::path defaultAssetFolder();

}  // namespace mh
