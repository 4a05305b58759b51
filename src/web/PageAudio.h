#pragma once

#include "draw/AssetCaches.h"
#include "platform/AudioOutput.h"
#include "web/PageBridge.h"

namespace mh {

// Sound on the page: the clip's samples are rendered here from the same recipes as on the desktop,
// and the page plays them with WebAudio at the volume and pitch the mixer would use; the music too,
// which the page pauses while it is hidden.
class PageAudio final : public AudioOutput {
public:
    PageAudio(PageBridge& page, SoundCache& sounds) : page_(page), sounds_(sounds) {}
    void play(const std::string& clip, float volume, float pitch) override;

private:
    void musicChanged() override;

    PageBridge& page_;
    SoundCache& sounds_;
};

}  // namespace mh
