#pragma once

#include "draw/AssetCache.h"
#include "draw/Mixer.h"
#include "draw/SpriteFile.h"

#include <filesystem>
#include <string>

namespace mh {

// The pictures and sounds every target draws and plays, decoded the same way everywhere.
using SpriteCache = AssetCache<SpritePixels>;
using SoundCache = AssetCache<SoundClip>;

// Sounds are rendered from their recipes at this rate.
inline constexpr int kSoundRate = 44100;

// One sprite file's pixels; the letters file gives its atlas.
SpritePixels decodeSprite(const std::string& text, const std::string& source);
// assets/sprites/<name>.txt decoded to pixels.
SpriteCache makeSpriteCache(const std::filesystem::path& directory);
// assets/sounds/<clip>.txt rendered to samples at kSoundRate.
SoundCache makeSoundCache(const std::filesystem::path& directory);

}  // namespace mh
