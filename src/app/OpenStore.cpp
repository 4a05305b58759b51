#include "app/OpenStore.h"

#include <stdexcept>

namespace mh {

std::unique_ptr<FilePreferences> openStore(const std::filesystem::path& file, std::ostream& err)
{
    if (auto problem = FilePreferences::unusableName(file)) throw std::runtime_error(*problem);
    // Waiting rather than opening a second copy read-only: every game a player plays is saved,
    // and the one that waited starts from what the first one saved last.
    StoreLock lock = StoreLock::acquire(file, err);
    auto prefs = std::make_unique<FilePreferences>(file);
    prefs->holdLock(std::move(lock));
    prefs->load();
    return prefs;
}

}  // namespace mh
