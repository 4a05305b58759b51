/*
 * Supplies the decoders that turn a cache's text into pixels or samples; a standard exception from
 * either is caught by the cache, which reports it and yields null.
 */
#include "draw/AssetCaches.h"

#include "draw/Letters.h"
#include "draw/SoundRecipe.h"

namespace mh {

SpritePixels decodeSprite(const std::string& text, const std::string& source)
{
    // The letters are drawn from their atlas like any other picture.
    return isLettersFile(text) ? parseLetters(text, source).atlas : parseSprite(text, source);
}

SpriteCache makeSpriteCache(const std::filesystem::path& directory) { return SpriteCache(directory, decodeSprite); }

SoundCache makeSoundCache(const std::filesystem::path& directory)
{
    return SoundCache(directory, [](const std::string& text, const std::string& source) {
        // The same rate goes to both, so the clip's stated rate matches its samples.
        return SoundClip{kSoundRate, synthesize(parseSoundRecipe(text, source), kSoundRate)};
    });
}

}  // namespace mh
