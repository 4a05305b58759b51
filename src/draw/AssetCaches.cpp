/*
 * Builds the sprite and sound caches by pairing a folder with the decoder that runs when a name is
 * loaded.
 */
#include "draw/AssetCaches.h"

#include "draw/SoundRecipe.h"

namespace mh {

SpriteCache makeSpriteCache(const std::filesystem::path& directory)
{
    return SpriteCache(directory,
                       [](const std::string& text, const std::string& source) { return parseSprite(text, source); });
}

SoundCache makeSoundCache(const std::filesystem::path& directory)
{
    return SoundCache(directory, [](const std::string& text, const std::string& source) {
        // Synthesis and the clip's label share one rate, so they cannot disagree.
        return SoundClip{kSoundRate, synthesize(parseSoundRecipe(text, source), kSoundRate)};
    });
}

}  // namespace mh
