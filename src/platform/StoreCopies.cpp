#include "platform/StoreCopies.h"

#include "platform/ErrorLine.h"

#include <ctime>
#include <string_view>

namespace mh {

namespace {
using Copy = StoreCopies::Copy;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A byte order mark an editor put before the text is no damage: the store is read without it, the
// player is told so in one line, and the next save leaves it out.
bool readCopy(StoreCopies& copies, Copy copy, const StoreReader& read, std::string& error)
{
    std::string text;
    if (!copies.read(copy, text, error)) return false;
    const bool marked = text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0;
    if (!read(marked ? text.substr(kByteOrderMark.size()) : text, error)) return false;
    if (marked)
        sayLine(copies.describe() + (copy == Copy::LastGood ? "'s last good copy" : "") +
                " begins with a UTF-8 byte order mark; read without it, and the next save leaves it out");
    return true;
}
}  // namespace

StoreLoaded loadStoreCopies(StoreCopies& copies, const StoreReader& read, const std::string& startingAfresh)
{
    std::string error;
    const bool currentExists = copies.exists(Copy::Current);
    if (currentExists && readCopy(copies, Copy::Current, read, error)) return StoreLoaded::Current;

    const bool lastGoodExists = copies.exists(Copy::LastGood);
    if (!currentExists && !lastGoodExists) return StoreLoaded::Fresh;  // the first start: nothing was ever saved

    // Whatever went wrong, the player hears about it in one line and the game starts.
    std::string report = copies.describe();
    if (currentExists) report += " is damaged (" + error + "); " + copies.keepAside(Copy::Current);
    else report += " is missing";

    if (lastGoodExists) {
        std::string lastGoodError;
        if (readCopy(copies, Copy::LastGood, read, lastGoodError)) {
            sayLine(report + "; restored the last good copy");
            return StoreLoaded::LastGood;
        }
        report += "; its last good copy is damaged too (" + lastGoodError + "); " + copies.keepAside(Copy::LastGood);
    }
    sayLine(report + "; starting with " + startingAfresh);
    return StoreLoaded::Nothing;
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
    // Each try starts again from base, so three copies damaged within one second end in the bare
    // stamp, "-2" and "-3", not "-2-3".
    for (int n = 2; taken(target); ++n) target = base + "-" + std::to_string(n);
    return target;
}

}  // namespace mh
