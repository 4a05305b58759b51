// Draws the desktop icons from a sprite of the game: one PNG for each size asked for, in the
// hicolor theme's layout (OUTDIR/<N>x<N>/apps/NAME.png).
//
//   murkhollow_icons SPRITE.txt OUTDIR NAME SIZE...

#include "client/PngWriter.h"
#include "draw/IconPicture.h"
#include "draw/SpriteFile.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

// Reads and parses the sprite once, then takes the sizes in the order given, checking, scaling and
// writing each before looking at the next. A bad size or a failed write therefore stops the run
// with the earlier icons already on disk. Exit status 2 means too few arguments, 1 a failure while
// working.
int main(int argc, char** argv)
{
    if (argc < 5) {
        std::cerr << "usage: murkhollow_icons SPRITE.txt OUTDIR NAME SIZE...\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        std::ostringstream text;
        text << in.rdbuf();
        const mh::SpritePixels art = mh::parseSprite(text.str(), argv[1]);
        for (int i = 4; i < argc; ++i) {
            const std::string_view arg = argv[i];
            int size = 0;
            // from_chars stops at the first character that is no digit, so "64px" gives 64 with
            // end at the "p"; comparing end with the argument's end refuses it.
            auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), size);
            if (ec != std::errc{} || end != arg.data() + arg.size() || size < art.width || size < art.height)
                throw std::runtime_error("an icon size must be a whole number no smaller than the sprite, not " +
                                         std::string(arg));
            const mh::SpritePixels icon = mh::squareIcon(art, size);
            std::vector<std::uint8_t> bytes;
            bytes.reserve(icon.rgba.size() * 4);
            // Highest byte first, whatever the machine's byte order: 0x11223344 goes out as 11,
            // 22, 33, 44.
            for (std::uint32_t px : icon.rgba)
                for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(px >> shift));
            const std::string side = std::to_string(size);
            const std::filesystem::path folder = std::filesystem::path(argv[2]) / (side + "x" + side) / "apps";
            // Folders that already exist are no error, so a second run can write into the same
            // tree.
            std::filesystem::create_directories(folder);
            if (!mh::writePng((folder / (std::string(argv[3]) + ".png")).string(), size, size, bytes)) return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "murkhollow_icons: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
