#include "draw/AssetCaches.h"
#include "draw/Mixer.h"
#include "draw/SoundRecipe.h"
#include "draw/SpriteFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace mh {
namespace {

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SpriteFile, ReadsThePaletteAndRows)
{
    SpritePixels s = parseSprite(
        "# a tiny coin\npalette\n. transparent\ny #f0c040\nd #80602080\npixels\n.yy.\nyddy\n.yy.\n", "coin.txt");
    ASSERT_EQ(s.width, 4);
    ASSERT_EQ(s.height, 3);
    EXPECT_EQ(s.at(0, 0), 0u);
    EXPECT_EQ(s.at(1, 0), 0xf0c040ffu);
    EXPECT_EQ(s.at(1, 1), 0x80602080u);
}

TEST(SpriteFile, NamesTheFileAndLineOfEachFault)
{
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"pixels\n..\n", "x.txt:1: 'pixels' must follow the palette"},
        {"palette\n. transparent\npixels\n..\n...\n", "x.txt:5: this row is 3 wide, the first was 2"},
        {"palette\n. transparent\npixels\n.k\n", "x.txt:4: 'k' is not in the palette"},
        {"palette\nk #12345\npixels\nk\n", "x.txt:2: '#12345' is not a colour"},
        {"palette\nk #123456\nk #654321\n", "x.txt:3: 'k' is in the palette twice"},
        {"palette\nk #123456\npixels\n", "x.txt: no pixel rows"},
        {"hello\n", "x.txt:1: expected 'palette'"},
        {"border x\npalette\nk #000000\npixels\nk\n", "x.txt:1: 'border' takes a number of pixels"},
        {"border 1\npalette\nk #000000\npixels\nkk\nkk\n", "x.txt: a border of 1 leaves no middle in 2 x 2 pixels"},
    };
    for (const auto& c : cases) {
        try {
            parseSprite(c.text, "x.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const SpriteError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(SoundRecipe, ParsesVoicesAndRefusesBadLines)
{
    SoundRecipe r = parseSoundRecipe(
        "# a thud\nvoice sine at 0.1 for 0.2 from 200 to 50 gain 0.8\nvoice noise for 0.05\n", "thud.txt");
    ASSERT_EQ(r.voices.size(), 2u);
    EXPECT_EQ(r.voices[0].wave, SoundVoice::Wave::Sine);
    EXPECT_FLOAT_EQ(r.voices[0].to, 50);
    EXPECT_FLOAT_EQ(r.length(), 0.3f);

    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"voice hum for 1\n", "s.txt:1: unknown wave 'hum'"},
        {"voice sine\n", "s.txt:1: a voice needs 'for'"},
        {"\nvoice sine for 1 gain 3\n", "s.txt:2: 'gain' takes a number from"},
        {"voice sine for 1 speed 3\n", "s.txt:1: unknown setting 'speed'"},
        {"voice sine for\n", "s.txt:1: 'for' needs a number"},
        {"sing\n", "s.txt:1: expected 'voice'"},
        {"# nothing\n", "s.txt: no voices"},
    };
    for (const auto& c : cases) {
        try {
            parseSoundRecipe(c.text, "s.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const SoundError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(SoundRecipe, SynthesisFillsTheLengthAndStaysInRange)
{
    SoundRecipe r =
        parseSoundRecipe("voice square for 0.1 from 440 gain 1\nvoice square for 0.1 from 440 gain 1\n", "loud.txt");
    auto samples = synthesize(r, 1000);
    ASSERT_EQ(samples.size(), 100u);
    EXPECT_FLOAT_EQ(*std::max_element(samples.begin(), samples.end()), 1.0f) << "two full voices clip at 1";
    EXPECT_GE(*std::min_element(samples.begin(), samples.end()), -1.0f);
    EXPECT_EQ(samples, synthesize(r, 1000)) << "a recipe always sounds the same";
}

TEST(Mixer, VolumeIsClampedAndPitchIsThePlaybackRate)
{
    auto clip = std::make_shared<SoundClip>(SoundClip{1000, std::vector<float>(101, 0.5f)});
    struct Case {
        float volume, pitch;
        float level;         // the first sample out
        std::size_t length;  // samples until the clip is over
    } cases[] = {
        {1, 1, 0.5f, 101}, {0.5f, 1, 0.25f, 101}, {3, 1, 0.5f, 101},
        {-2, 1, 0, 101},   {1, 2, 0.5f, 51},      {1, 0.5f, 0.5f, 201},
    };
    for (const auto& c : cases) {
        Mixer mixer(1000);
        mixer.play(clip, c.volume, c.pitch);
        std::vector<float> out(400);
        mixer.mix(out.data(), out.size());
        EXPECT_FLOAT_EQ(out[0], c.level) << "volume " << c.volume << " pitch " << c.pitch;
        auto heard = static_cast<std::size_t>(std::count_if(out.begin(), out.end(), [](float s) { return s != 0; }));
        EXPECT_EQ(heard, c.level == 0 ? 0 : c.length) << "volume " << c.volume << " pitch " << c.pitch;
        EXPECT_EQ(mixer.playing(), 0u);
    }
    Mixer mixer(1000);
    mixer.play(clip, 1, 0);
    EXPECT_EQ(mixer.playing(), 0u) << "a pitch of 0 never moves on; it plays nothing";
}

// Every picture and sound the game ships must load.
TEST(ShippedAssets, EverySpriteAndSoundParses)
{
    const std::filesystem::path assets = MURKHOLLOW_ASSETS;
    int sprites = 0, sounds = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / "sprites")) {
        if (entry.path().extension() != ".txt") continue;
        EXPECT_NO_THROW(decodeSprite(readFile(entry.path()), entry.path().string()));
        ++sprites;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / "sounds")) {
        if (entry.path().extension() != ".txt") continue;
        std::vector<float> samples;
        EXPECT_NO_THROW(samples = synthesize(parseSoundRecipe(readFile(entry.path()), entry.path().string()), 44100));
        EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](float s) { return std::fabs(s) > 0.05f; }))
            << entry.path() << " is silent";
        ++sounds;
    }
    EXPECT_GT(sprites, 0);
    EXPECT_GT(sounds, 0);
}

}  // namespace
}  // namespace mh
