#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mh {

class LetteredMeasure;

// Text sizes, in logical pixels, as the font draws them.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual float width(std::string_view text, float size, bool bold) const = 0;
    virtual float lineHeight(float size) const = 0;
    // The game's pixel letters this measure lays out, when it has them (the draw list then draws
    // the letters as sprites).
    virtual const LetteredMeasure* lettered() const { return nullptr; }
};

struct FittedText {
    float size = 0;
    std::vector<std::string> lines;
    bool fits = true;  // false: even the smallest size overflows; the words are still whole
};

inline constexpr float kMinTextSize = 10;

// A type scale: the only sizes a screen uses (small print, body, headings, display), ascending.
using TypeScale = std::array<float, 4>;
// The normal one, which the scenes' texts are sized in.
inline constexpr TypeScale kTypeScale = {22, 30, 40, 60};
// The settings' large text: each step of the normal scale drawn larger.
inline constexpr TypeScale kLargeTypeScale = {26, 36, 48, 72};
bool onTypeScale(float size, const TypeScale& scale = kTypeScale);
// A size of the normal scale as `scale` draws it: the same step of it. Any other size stays.
float onScale(float size, const TypeScale& scale);
// A label with no size of its own grows no bigger than this, however large its rect.
inline constexpr float kMaxAutoTextSize = 96;

// Wraps `text` at blanks (and at its own line breaks) into a box of `width` x `height`, at the
// largest size that fits: `preferred` when given and it fits, else smaller; with no preferred
// size, as large as the box allows. Words are never split, and blanks inside a line are kept
// ("2/10          HP" keeps its gap). With `steps` (ascending), a smaller size is only taken
// from them: the preferred size, then each step below it; below the smallest step, whole sizes.
FittedText fitText(std::string_view text, float width, float height, float preferred, bool bold,
                   const TextMeasure& measure, std::span<const float> steps = {});

// The lines of `text` wrapped to `width` at one size.
std::vector<std::string> wrapText(std::string_view text, float width, float size, bool bold,
                                  const TextMeasure& measure);

}  // namespace mh
