#pragma once

#include "platform/KeyIndex.h"
#include "platform/StoreCopies.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace mh {

using PrefValue = std::variant<std::int32_t, float, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

// Typed persistent keys. A missing key, or one of another type, reads 0, 0.0 or "".
class Preferences {
public:
    virtual ~Preferences() = default;

    bool hasKey(std::string_view key) const { return index_.find(key) != nullptr; }
    // The value under `key`, or null when there is none.
    const PrefValue* find(std::string_view key) const
    {
        const auto* entry = index_.find(key);
        return entry ? &(*entry)->second : nullptr;
    }
    std::int32_t getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;
    void setInt(std::string_view key, std::int32_t value) { set(key, value); }
    void setFloat(std::string_view key, float value) { set(key, value); }
    void setString(std::string_view key, std::string value) { set(key, std::move(value)); }
    // A value of whichever type it holds; the same value again is no change.
    void set(std::string_view key, PrefValue value);
    void deleteKey(std::string_view key);

    const PrefMap& values() const { return values_; }
    void replaceAll(PrefMap&& values);
    // Copied over the current values, whose entries it reuses where it can.
    void replaceAll(const PrefMap& values);

    // Changed since the last flush.
    bool dirty() const { return dirty_; }
    // Makes the current values durable; false (with the reason on stderr) when that failed.
    bool flush();
    // The end-of-frame flush: hands the current values over to be made durable and returns without
    // waiting for the disk where the store can write in the background (a later flush() waits for
    // it); anywhere else the same as flush().
    bool flushSoon();
    // The last write could not be made durable (a full or read-only disk): the game tells the
    // player so, and the store tries again.
    virtual bool writeRefused() const { return false; }

protected:
    virtual bool write() = 0;
    virtual bool writeSoon() { return write(); }
    // Told of every key whose value changes, comes or goes, as it happens.
    virtual void changed(std::string_view /*key*/) {}
    void markClean() { dirty_ = false; }
    // Takes what a store's load read: the values read, or none when nothing could be. A restored
    // last good copy is written back under the store's own name at once.
    void adoptLoaded(StoreLoaded loaded, PrefMap read);

private:
    PrefMap::iterator erase(PrefMap::iterator entry);
    // The values in key order, which the file, the command line and the simulator's checks walk.
    PrefMap values_;
    // Every lookup by key goes through here: a tree descent would compare whole keys, many of
    // which begin alike.
    KeyIndex<PrefMap> index_;
    bool dirty_ = false;
};

// For tests and the simulator: keeps everything in memory, counts flushes and, once asked to, lists
// the keys that change.
class MemoryPreferences final : public Preferences {
public:
    int flushCount = 0;

    // From now on every key that changes, comes or goes is listed, until forgetChanges().
    void listChanges() { listing_ = true; }
    // The keys changed since listing began or since forgetChanges(); a key may be listed twice.
    const std::vector<std::string>& changedKeys() const { return changed_; }
    void forgetChanges() { changed_.clear(); }

protected:
    bool write() override
    {
        ++flushCount;
        return true;
    }
    void changed(std::string_view key) override
    {
        if (listing_) changed_.emplace_back(key);
    }

private:
    bool listing_ = false;
    std::vector<std::string> changed_;
};

}  // namespace mh
