/*
 * Feeds small sprite and sound texts to the parsers, runs clips through the mixer, then loads the
 * shipped asset folder with the same loaders. The fault tests share one pattern: a table pairs a
 * bad text with the start of the message expected, and parsing it must throw an error that begins
 * so. The sound tests use a rate of 1000 so that lengths can be counted by hand in samples. The
 * last two tests walk the asset folders, the second gathering colours from the JSON files with a
 * recursive reader and looking them up in the palette.
 */
#include "draw/AssetCaches.h"
#include "draw/Mixer.h"
#include "draw/Palette.h"
#include "draw/SoundRecipe.h"
#include "draw/SpriteFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace mh {
namespace {

// Reads in binary so the bytes arrive untranslated. A file that cannot be opened gives an empty
// string, not an error.
std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SpriteFile, ReadsThePaletteAndRows)
{
    // Pixels come out packed as 0xRRGGBBAA. Six digits get an alpha of ff, so #f0c040 reads as
    // 0xf0c040ff; eight digits bring their own alpha, and a transparent pixel is 0. x counts from
    // the left and y from the top: (1, 1) is the first 'd' of "yddy".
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
            // Reached only when the parser did not throw. It records the failure without leaving
            // the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const SpriteError& e) {
            // rfind from position 0 can match only at the start, so the result is 0 exactly when
            // the message begins with the expected text; what follows is free to change.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(SoundRecipe, ParsesVoicesAndRefusesBadLines)
{
    // The recipe lasts until its latest voice ends: the sine runs from 0.1 for 0.2, to 0.3, while
    // the noise has stopped at 0.05.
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
    // Two identical square waves at full gain add up to peaks of 2 and -2, so the sum must be held
    // to the range of 1 to -1. A length of 0.1 at a rate of 1000 makes 100 samples.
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
    // The clip has the mixer's own rate, so pitch alone sets the step through it. Its 101 samples
    // sit at positions 0 to 100: a step of 2 visits 51 of them, and a step of 0.5 makes 201 stops.
    // Volumes of 3 and -2 play as 1 and 0.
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
        // Longer than the slowest case's 201 samples, so the clip ends within a single mix and no
        // voice is left playing, even one at volume 0.
        std::vector<float> out(400);
        mixer.mix(out.data(), out.size());
        EXPECT_FLOAT_EQ(out[0], c.level) << "volume " << c.volume << " pitch " << c.pitch;
        // The clip is a constant 0.5, so a sample that is not zero is one where it was heard. A
        // silent case therefore counts 0, whatever its length.
        auto heard = static_cast<std::size_t>(std::count_if(out.begin(), out.end(), [](float s) { return s != 0; }));
        EXPECT_EQ(heard, c.level == 0 ? 0 : c.length) << "volume " << c.volume << " pitch " << c.pitch;
        EXPECT_EQ(mixer.playing(), 0u);
    }
    Mixer mixer(1000);
    mixer.play(clip, 1, 0);
    EXPECT_EQ(mixer.playing(), 0u) << "a pitch of 0 never moves on; it plays nothing";
}

TEST(Mixer, TheMusicLoopsOnUnderTheSoundsAtItsOwnVolume)
{
    auto music = std::make_shared<SoundClip>(SoundClip{1000, {0.1f, 0.2f, 0.3f, 0.4f}});
    auto knock = std::make_shared<SoundClip>(SoundClip{1000, {0.5f, 0.5f}});
    Mixer mixer(1000);
    mixer.loop(music, 1);
    mixer.play(knock, 1, 1);
    std::vector<float> out(10);
    mixer.mix(out.data(), out.size());
    // The knock adds 0.5 to the first two samples only: 0.1 + 0.5 and 0.2 + 0.5. The music then
    // goes round its four samples, and ten samples out leave it two into the third round.
    const std::vector<float> once = {0.6f, 0.7f, 0.3f, 0.4f, 0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f};
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], once[i]) << "sample " << i;
    EXPECT_EQ(mixer.playing(), 0u) << "the music is no voice that ends";

    mixer.loop(music, 0.5f);  // the same clip: only quieter, from where it was
    mixer.mix(out.data(), 2);
    // The music resumes at its third sample, 0.3 at half volume. Had the call started the clip
    // over, this would be 0.05.
    EXPECT_FLOAT_EQ(out[0], 0.15f);
    EXPECT_FLOAT_EQ(out[1], 0.2f);
    mixer.loop(nullptr, 1);
    mixer.mix(out.data(), out.size());
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0; })) << "stopped";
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
        // The assignment sits inside the check, so a recipe that throws leaves samples empty and
        // is reported as silent too.
        EXPECT_NO_THROW(samples = synthesize(parseSoundRecipe(readFile(entry.path()), entry.path().string()), 44100));
        // A recipe can parse well and still make next to no sound, so at least one sample must
        // rise above 0.05 in size.
        EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](float s) { return std::fabs(s) > 0.05f; }))
            << entry.path() << " is silent";
        ++sounds;
    }
    // Without these counts, folders holding no .txt files would pass with nothing tested.
    EXPECT_GT(sprites, 0);
    EXPECT_GT(sounds, 0);
}

// A colour a scene or template file gives a text, an image or a button, with where it stands and
// whether it tints a sprite (a button's colours, a sprite image's) rather than colouring letters or a plate.
struct GivenColour {
    std::string where;
    Color colour;
    bool tintsASprite;
};

// Walks the JSON depth first and appends to out. Elements of an array keep their parent's path,
// while an object adds "/" and its name for what lies below it.
void coloursIn(const nlohmann::json& j, const std::string& where, std::vector<GivenColour>& out)
{
    // A colour is either a string such as "#f0c040", whose six digits after the first character
    // are read as hex, or an array of three numbers. For an array, bytes tells whether they run to
    // 255 or to 1; a fourth number is ignored and alpha is set to 1.
    auto read = [&](const nlohmann::json& v, bool bytes, const std::string& field, bool tint) {
        Color c;
        if (v.is_string()) {
            const std::string hex = v.get<std::string>();
            const auto rgb = static_cast<std::uint32_t>(std::stoul(hex.substr(1, 6), nullptr, 16));
            c = palette::hex(rgb);
        } else {
            const float scale = bytes ? 255.0f : 1.0f;
            c = {v.at(0).get<float>() / scale, v.at(1).get<float>() / scale, v.at(2).get<float>() / scale, 1};
        }
        out.push_back({where + " " + field + " " + v.dump(), c, tint});
    };
    if (j.is_array()) {
        for (const auto& e : j) coloursIn(e, where, out);
        return;
    }
    if (!j.is_object()) return;
    const std::string here = where + "/" + j.value("name", std::string());
    if (j.contains("text") && j["text"].contains("color")) read(j["text"]["color"], false, "text", false);
    // The same field means two things: with a sprite named the colour tints it, without one it
    // fills a plain plate.
    if (j.contains("image") && j["image"].contains("color"))
        read(j["image"]["color"], false, "image", !j["image"].value("sprite", std::string()).empty());
    if (j.contains("button") && j["button"].contains("colors"))
        for (const auto& [state, value] : j["button"]["colors"].items()) read(value, true, "button " + state, true);
    // The three keys left out were read above. Strings and numbers have nothing below them, so
    // only arrays and objects are followed.
    for (const auto& [key, value] : j.items())
        if (value.is_structured() && key != "text" && key != "image" && key != "button") coloursIn(value, here, out);
}

// Every screen is drawn from the named palette (docs/style.md): a one-off colour in a scene or
// template is a fault, wherever the tour does not happen to draw it, and so are white letters.
TEST(ShippedAssets, EveryColourOfTheScenesAndTemplatesIsOnThePalette)
{
    const std::filesystem::path assets = MURKHOLLOW_ASSETS;
    std::vector<GivenColour> colours;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / folder))
            if (entry.path().extension() == ".json")
                coloursIn(nlohmann::json::parse(readFile(entry.path())),
                          entry.path().lexically_relative(assets).string(), colours);
    // Guards against a reader that stops finding colours, for instance after a key is renamed: the
    // loop below would then pass with little or nothing to check.
    EXPECT_GT(colours.size(), 100u);
    for (const GivenColour& given : colours) {
        // Empty when the colour is not on the palette, so the tint rule is asked only of colours
        // that have a name.
        const auto name = palette::nameOf(given.colour);
        EXPECT_TRUE(name) << given.where << ": off the palette";
        if (name) {
            EXPECT_TRUE(given.tintsASprite || !palette::isTint(*name)) << given.where << ": a tint on letters or a plate";
        }
    }
}

}  // namespace
}  // namespace mh
