#pragma once

#include <optional>
#include <string>

namespace mh {

// What the page does for the game: its storage (read and written at once, no thread to hand it
// to; the page never stores a saved run ahead of the records written before it,
// web/js/page-storage.js), its browser for links, its sound. In the module these are the page's imports; tests give a fake.
class PageBridge {
public:
    virtual ~PageBridge() = default;
    // nullopt when the page's storage has no such item.
    virtual std::optional<std::string> storageRead(const std::string& key) = 0;
    // False when the storage refused (full, or switched off by the browser).
    virtual bool storageWrite(const std::string& key, const std::string& value) = 0;
    virtual void storageRemove(const std::string& key) = 0;
    virtual bool openLink(const std::string& url) = 0;
    // Volume already clamped to 0..1, pitch a positive rate.
    virtual void playSound(const std::string& clip, float volume, float pitch) = 0;
    // The music from now on: `clip` looped at `volume` (0 to 1, 0 while muted); no clip stops it.
    virtual void playMusic(const std::string& clip, float volume) = 0;
};

}  // namespace mh
