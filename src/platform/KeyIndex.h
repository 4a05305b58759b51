#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace mh {

// A hash of a key read eight letters at a time. It depends on the machine's byte order, so it is
// for lookups inside one process and never written anywhere.
inline std::uint64_t keyHash(std::string_view key)
{
    const char* p = key.data();
    const std::size_t n = key.size();
    auto word = [p]<typename Word>(std::size_t at, Word) {
        Word w;
        std::memcpy(&w, p + at, sizeof w);
        return static_cast<std::uint64_t>(w);
    };
    auto letter = [p](std::size_t at) { return static_cast<std::uint64_t>(static_cast<unsigned char>(p[at])); };
    auto mix = [](std::uint64_t h) {
        h *= 0xbf58476d1ce4e5b9u;
        return h ^ (h >> 31);
    };
    const std::uint64_t h = n * 0x9e3779b97f4a7c15u;
    // The last word may overlap the one before it; the length, mixed in first, tells such keys apart.
    if (n >= 8) {
        std::uint64_t sum = h;
        for (std::size_t at = 0; at + 8 < n; at += 8) sum = mix(sum ^ word(at, std::uint64_t{}));
        return mix(sum ^ word(n - 8, std::uint64_t{}));
    }
    if (n >= 4) return mix(h ^ (word(0, std::uint32_t{}) << 32 | word(n - 4, std::uint32_t{})));
    if (n > 0) return mix(h ^ (letter(0) << 16 | letter(n / 2) << 8 | letter(n - 1)));
    return h;
}

// Finds the entries of a map with string keys by key, without walking the map's tree: an
// open-addressed table of the map's iterators (which stay valid while their entries live), probed
// linearly. The map stays the truth and keeps its order; every entry that comes or goes must be
// added or removed here, or the index rebuilt.
template <typename Map, std::uint64_t (*Hash)(std::string_view) = keyHash>
class KeyIndex {
public:
    using iterator = typename Map::iterator;

    KeyIndex() { resize(kSmallest); }
    // An index holds iterators into one map object: a copy would point into the original.
    KeyIndex(const KeyIndex&) = delete;
    KeyIndex& operator=(const KeyIndex&) = delete;

    // The entry under `key`, or null.
    const iterator* find(std::string_view key) const
    {
        const std::uint64_t tag = tagOf(key);
        for (std::size_t at = homeOf(tag);; at = (at + 1) & mask_) {
            const Slot& slot = slots_[at];
            if (slot.tag == 0) return nullptr;
            if (slot.tag == tag && std::string_view(slot.entry->first) == key) return &slot.entry;
        }
    }

    // `entry` must not be in the index yet.
    void add(iterator entry)
    {
        if ((count_ + 1) * 2 > slots_.size()) resize(slots_.size() * 2);
        place(Slot{tagOf(entry->first), entry});
        ++count_;
    }

    // `entry` must be in the index; it is taken out before the map erases it.
    void remove(iterator entry)
    {
        const std::uint64_t tag = tagOf(entry->first);
        std::size_t hole = homeOf(tag);
        while (slots_[hole].tag != tag || slots_[hole].entry != entry) hole = (hole + 1) & mask_;
        // Later entries of the run move back into the hole where their home allows, so a probe
        // still meets no gap before its key.
        for (std::size_t next = (hole + 1) & mask_; slots_[next].tag != 0; next = (next + 1) & mask_) {
            if (((next - homeOf(slots_[next].tag)) & mask_) >= ((next - hole) & mask_)) {
                slots_[hole] = slots_[next];
                hole = next;
            }
        }
        slots_[hole] = Slot{};
        --count_;
    }

    // Forgets everything and indexes every entry of `map`.
    void rebuild(Map& map)
    {
        std::size_t size = kSmallest;
        while (map.size() * 2 > size) size *= 2;
        slots_.assign(size, Slot{});
        setSize(size);
        for (auto it = map.begin(); it != map.end(); ++it) place(Slot{tagOf(it->first), it});
        count_ = map.size();
    }

private:
    struct Slot {
        std::uint64_t tag = 0;  // 0 marks a free slot
        iterator entry{};
    };
    static constexpr std::size_t kSmallest = 16;

    static std::uint64_t tagOf(std::string_view key) { return Hash(key) | 1u; }
    // The top bits: the hash's multiplications leave its best-mixed bits there.
    std::size_t homeOf(std::uint64_t tag) const { return static_cast<std::size_t>(tag >> shift_); }

    void place(const Slot& slot)
    {
        std::size_t at = homeOf(slot.tag);
        while (slots_[at].tag != 0) at = (at + 1) & mask_;
        slots_[at] = slot;
    }

    void setSize(std::size_t size)
    {
        mask_ = size - 1;
        shift_ = 64 - static_cast<unsigned>(std::countr_zero(size));
    }

    void resize(std::size_t size)
    {
        std::vector<Slot> old(size);
        old.swap(slots_);
        setSize(size);
        for (const Slot& slot : old)
            if (slot.tag != 0) place(slot);
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    unsigned shift_ = 64;
    std::size_t count_ = 0;
};

}  // namespace mh
