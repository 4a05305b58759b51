/*
 * Keeps typed values in an ordered map with a hash index beside it, and tracks whether they differ
 * from what was last handed to the store. Every change to the map is matched in the index,
 * reported through changed() and marks the values dirty; a successful flush clears the mark.
 */
#include "platform/Preferences.h"

namespace mh {

std::int32_t Preferences::getInt(std::string_view key) const
{
    const auto* v = std::get_if<std::int32_t>(find(key));
    return v ? *v : 0;
}

float Preferences::getFloat(std::string_view key) const
{
    const auto* v = std::get_if<float>(find(key));
    return v ? *v : 0.0f;
}

std::string Preferences::getString(std::string_view key) const
{
    const auto* v = std::get_if<std::string>(find(key));
    return v ? *v : std::string();
}

void Preferences::set(std::string_view key, PrefValue value)
{
    if (const auto* entry = index_.find(key)) {
        PrefValue& held = (*entry)->second;
        // Variants of different types are unequal, so an int 1 replaced by a float 1.0 is a
        // change.
        if (held == value) return;
        held = std::move(value);
    } else {
        index_.add(values_.emplace(std::string(key), std::move(value)).first);
    }
    changed(key);
    dirty_ = true;
}

PrefMap::iterator Preferences::erase(PrefMap::iterator entry)
{
    changed(entry->first);
    // The index hashes the entry's key to find its slot, so this must come before the map frees
    // the entry.
    index_.remove(entry);
    return values_.erase(entry);
}

void Preferences::deleteKey(std::string_view key)
{
    const auto* entry = index_.find(key);
    if (!entry) return;
    // The iterator is passed by value, because removing it shifts the slots that `entry` points
    // into.
    erase(*entry);
    dirty_ = true;
}

void Preferences::replaceAll(PrefMap&& values)
{
    // A key in both maps is reported twice, even if its value stays the same.
    for (const auto& [key, value] : values_) changed(key);
    for (const auto& [key, value] : values) changed(key);
    values_ = std::move(values);
    index_.rebuild(values_);
    dirty_ = true;
}

void Preferences::replaceAll(const PrefMap& values)
{
    // Both in key order, side by side: a key in both takes the new value in place, so its entry
    // and its place in the index stay; only the keys that go or come touch the index.
    auto mine = values_.begin();
    for (const auto& [key, value] : values) {
        // With a and c held and b and c coming, a is erased, b goes in before c, and c is compared
        // in place.
        int order = 1;
        while (mine != values_.end() && (order = mine->first.compare(key)) < 0) mine = erase(mine);
        if (mine != values_.end() && order == 0) {
            if (mine->second != value) {
                mine->second = value;
                changed(key);
            }
            ++mine;
        } else {
            index_.add(values_.emplace_hint(mine, key, value));
            changed(key);
        }
    }
    while (mine != values_.end()) mine = erase(mine);
    dirty_ = true;
}

void Preferences::adoptLoaded(StoreLoaded loaded, PrefMap read)
{
    const bool wasRead = loaded == StoreLoaded::Current || loaded == StoreLoaded::LastGood;
    replaceAll(wasRead ? std::move(read) : PrefMap{});
    // If this write fails, the values stay dirty for a later flush.
    if (loaded == StoreLoaded::LastGood) flush();
    else markClean();
}

bool Preferences::flush()
{
    if (!write()) return false;
    dirty_ = false;
    return true;
}

bool Preferences::flushSoon()
{
    if (!writeSoon()) return false;
    // Clean here means handed over, which may be before the data is on disk.
    dirty_ = false;
    return true;
}

}  // namespace mh
