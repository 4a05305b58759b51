/*
 * Finds the asset folder by trying an environment variable, then a place relative to the binary,
 * then a path fixed at build time.
 */
#include "app/AssetFolder.h"

#include "platform/RunningBinary.h"

#include <cstdlib>
#include <system_error>

namespace mh {

std::optional<std::filesystem::path> installedDataFolder()
{
    const auto binary = runningBinary();
    if (!binary) return std::nullopt;
    std::error_code ec;
    // A binary at /opt/game/bin/murkhollow gives /opt/game/share/murkhollow.
    std::filesystem::path data = binary->parent_path().parent_path() / "share" / "murkhollow";
    // With ec passed, a folder that cannot be examined counts as absent instead of throwing.
    if (!std::filesystem::is_directory(data / "assets" / "scenes", ec)) return std::nullopt;
    return data;
}

std::filesystem::path defaultAssetFolder()
{
    // A variable set to nothing counts as unset.
    if (const char* env = std::getenv("MURKHOLLOW_ASSETS"); env && *env) return env;
    if (auto data = installedDataFolder()) return *data / "assets";
    return MURKHOLLOW_ASSETS;
}

}  // namespace mh
