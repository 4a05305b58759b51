#include "platform/StoreCopies.h"

#include <ctime>
#include <iostream>

namespace mh {

LoadedStore loadStoreCopies(StoreCopies& copies)
{
    using Copy = StoreCopies::Copy;
    LoadedStore loaded;
    std::string error;
    const bool currentExists = copies.exists(Copy::Current);
    if (currentExists && copies.read(Copy::Current, loaded.values, error)) return loaded;

    const bool lastGoodExists = copies.exists(Copy::LastGood);
    if (!currentExists && !lastGoodExists) return loaded;  // the first start: nothing was ever saved

    // Whatever went wrong, the player hears about it in one line and the game starts.
    std::string report = "murkhollow: " + copies.describe();
    if (currentExists) report += " is damaged (" + error + "); " + copies.keepAside(Copy::Current);
    else report += " is missing";

    if (lastGoodExists) {
        std::string lastGoodError;
        if (copies.read(Copy::LastGood, loaded.values, lastGoodError)) {
            std::cerr << report << "; restored the last good copy\n";
            loaded.restoredLastGood = true;
            return loaded;
        }
        report += "; its last good copy is damaged too (" + lastGoodError + "); " + copies.keepAside(Copy::LastGood);
    }
    std::cerr << report << "; starting with empty preferences\n";
    loaded.values.clear();
    return loaded;
}

std::string damagedCopyName(const std::string& name, const std::function<bool(const std::string&)>& taken)
{
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string base = name + ".damaged-" + stamp;
    std::string target = base;
    for (int n = 2; taken(target); ++n) target = base + "-" + std::to_string(n);
    return target;
}

}  // namespace mh
