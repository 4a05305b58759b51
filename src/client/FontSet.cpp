#include "client/FontSet.h"

#include "app/AssetFolder.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace mh {

namespace {

constexpr const char* kDebianFontFolder = "/usr/share/fonts/truetype/dejavu";

// Asks fontconfig for a face; the caller has initialised it.
std::string fontconfigMatch(const char* pattern)
{
    std::string found;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return found;
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        // fontconfig always answers with something; only DejaVu itself will do.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(family)).rfind("DejaVu Sans", 0) == 0)
            found = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return found;
}

// The file named by `setting`, else the copy installed beside the game, else the Debian package's,
// else whatever fontconfig finds: a known path costs a file check where fontconfig's set-up costs
// milliseconds of the start-up.
std::string locate(const char* setting, const char* file, const char* pattern)
{
    if (const char* env = std::getenv(setting); env && *env) return env;
    std::error_code ec;
    if (auto data = installedDataFolder()) {
        const std::filesystem::path bundled = *data / "fonts" / file;
        if (std::filesystem::is_regular_file(bundled, ec)) return bundled.string();
    }
    const std::filesystem::path debian = std::filesystem::path(kDebianFontFolder) / file;
    if (std::filesystem::is_regular_file(debian, ec)) return debian.string();
    std::string viaFontconfig;
    // Only the file names are wanted: fontconfig is shut again so it keeps nothing allocated.
    if (FcInit()) {
        viaFontconfig = fontconfigMatch(pattern);
        FcFini();
    }
    if (!viaFontconfig.empty()) return viaFontconfig;
    return debian.string();
}

}  // namespace

FontSet::FontSet()
{
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    regularPath_ = locate("MURKHOLLOW_FONT", "DejaVuSans.ttf", "DejaVu Sans:style=Book");
    boldPath_ = locate("MURKHOLLOW_FONT_BOLD", "DejaVuSans-Bold.ttf", "DejaVu Sans:style=Bold");
    at(64, false);  // a font that cannot be opened stops here, with its path in the message
    // A missing bold face is no reason to stop: the regular one stands in, as it does when drawing.
    std::error_code ec;
    const bool haveBold = std::filesystem::is_regular_file(boldPath_, ec);
    metrics_ = std::make_unique<FontMetrics>(regularPath_, haveBold ? boldPath_ : regularPath_);
}

FontSet::~FontSet()
{
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* FontSet::at(int pixelSize, bool bold)
{
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::string& path = bold ? boldPath_ : regularPath_;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font && bold)
        font = TTF_OpenFont(regularPath_.c_str(), pixelSize);  // a missing bold face is no reason to stop
    if (!font)
        throw std::runtime_error("cannot open the font " + path +
                                 " (set MURKHOLLOW_FONT to a .ttf file): " + TTF_GetError());
    fonts_.emplace(key, font);
    return font;
}

float FontSet::width(std::string_view text, float size, bool bold) const { return metrics_->width(text, size, bold); }

float FontSet::lineHeight(float size) const { return metrics_->lineHeight(size); }

}  // namespace mh
