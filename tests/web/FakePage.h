/*
 * Gives the web tests both ends of the page: a bridge that keeps in memory what the code under
 * test stores, opens and plays, and a reader that decodes an encoded draw list. Stores built on
 * one FakePage share its map, so a second set built on it sees what the first wrote, like a
 * reload. The reader takes the item count from the header, then walks fixed-size records that
 * point to their names elsewhere in the buffer.
 */
#pragma once

#include "draw/TextFit.h"
#include "web/DrawListBuffer.h"
#include "web/PageBridge.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace mh::test {

// The page as the tests see it: storage in a map (optionally refusing writes), links and sounds recorded.
class FakePage final : public PageBridge {
public:
    std::map<std::string, std::string> storage;
    bool storageFull = false;
    // Counts accepted writes only, without keys, and never falls on overwrite or removal, so a
    // test measures one step by the difference.
    std::size_t bytesWritten = 0;  // the values written, added up
    std::vector<std::string> links;
    struct Sound {
        std::string clip;
        float volume;
        float pitch;
    };
    std::vector<Sound> sounds;

    std::optional<std::string> storageRead(const std::string& key) override
    {
        auto it = storage.find(key);
        if (it == storage.end()) return std::nullopt;
        return it->second;
    }
    bool storageWrite(const std::string& key, const std::string& value) override
    {
        // Refusing before anything changes keeps the old value and the count intact.
        if (storageFull) return false;
        storage[key] = value;
        bytesWritten += value.size();
        return true;
    }
    void storageRemove(const std::string& key) override { storage.erase(key); }
    bool openLink(const std::string& url) override
    {
        links.push_back(url);
        return true;
    }
    void playSound(const std::string& clip, float volume, float pitch) override
    {
        sounds.push_back({clip, volume, pitch});
    }
};

// Every character as wide as half its size, so layouts are easy to reason about.
class EvenMeasure final : public TextMeasure {
public:
    float width(std::string_view text, float size, bool) const override
    {
        // Counts bytes: a two-byte UTF-8 letter at size 24 measures 24, not 12.
        return static_cast<float>(text.size()) * size * 0.5f;
    }
    float lineHeight(float size) const override { return size * 1.2f; }
};

// Reads the buffer back the way the page's painter does.
struct ReadItem {
    int kind;
    bool bold;
    bool repaint;
    std::uint32_t colour;
    float corners[6];
    float uv[4];
    float size;
    float anchor;
    std::string name;
};

// The index counts 4-byte words and must lie inside the buffer; memcpy avoids alignment and
// aliasing trouble.
inline std::uint32_t wordAt(const DrawListBuffer& b, std::size_t index)
{
    std::uint32_t w;
    std::memcpy(&w, b.data() + index * 4, 4);
    return w;
}
inline float floatAt(const DrawListBuffer& b, std::size_t index)
{
    float f;
    std::memcpy(&f, b.data() + index * 4, 4);
    return f;
}

inline std::vector<ReadItem> readItems(const DrawListBuffer& b)
{
    std::vector<ReadItem> items;
    const std::uint32_t count = wordAt(b, 1);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = DrawListBuffer::kHeaderWords + DrawListBuffer::kItemWords * i;
        ReadItem item{};
        // One word packs three fields: 0x303 reads as kind 3, bold, to be repainted.
        item.kind = static_cast<int>(wordAt(b, at) & 0xFF);
        item.bold = (wordAt(b, at) >> 8) & 1;
        item.repaint = (wordAt(b, at) >> 9) & 1;
        item.colour = wordAt(b, at + 1);
        // Three x, y pairs, not all four corners.
        for (int c = 0; c < 6; ++c) item.corners[c] = floatAt(b, at + 2 + static_cast<std::size_t>(c));
        for (int u = 0; u < 4; ++u) item.uv[u] = floatAt(b, at + 8 + static_cast<std::size_t>(u));
        item.size = floatAt(b, at + 12);
        item.anchor = floatAt(b, at + 13);
        // Unlike the word indexes above, this offset counts bytes from the buffer's start; the
        // stored length means no terminator is needed.
        item.name.assign(reinterpret_cast<const char*>(b.data()) + wordAt(b, at + 14), wordAt(b, at + 15));
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace mh::test
