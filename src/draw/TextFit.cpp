/*
 * Finds the size and the line breaks at which a text fits a box. wrapText() splits the text at its
 * line breaks and wrapParagraph() fills lines word by word; fitsAt() then measures the result.
 * fitText() repeats that pair at one size after another, first over the given steps and then by a
 * binary search of whole sizes. The two scale helpers stand apart and only match a size to a step.
 */
#include "draw/TextFit.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace mh {

namespace {

std::string_view trimEnd(std::string_view s)
{
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Greedy wrap of one paragraph: each token is a word with the blanks that follow it.
void wrapParagraph(std::string_view para, float width, float size, bool bold, const TextMeasure& m,
                   std::vector<std::string>& out)
{
    std::string line;
    std::size_t i = 0;
    while (i < para.size()) {
        std::size_t wordEnd = para.find(' ', i);
        if (wordEnd == std::string_view::npos) wordEnd = para.size();
        std::size_t tokenEnd = para.find_first_not_of(' ', wordEnd);
        if (tokenEnd == std::string_view::npos) tokenEnd = para.size();
        std::string_view token = para.substr(i, tokenEnd - i);
        std::string candidate = line + std::string(token);
        // Blanks at the end do not count, as they are cut when the line is stored. An empty line
        // takes any word, so one wider than the box gets a line to itself and fitsAt() reports the
        // overflow.
        if (!line.empty() && m.width(trimEnd(candidate), size, bold) > width) {
            out.emplace_back(trimEnd(line));
            line = std::string(token);
        } else {
            line = std::move(candidate);
        }
        i = tokenEnd;
    }
    // An empty paragraph still adds its line, so blank lines in the text keep their height.
    out.emplace_back(trimEnd(line));
}

bool fitsAt(const std::vector<std::string>& lines, float width, float height, float size, bool bold,
            const TextMeasure& m)
{
    // The small allowance keeps float rounding from refusing a text that fills the box exactly.
    if (static_cast<float>(lines.size()) * m.lineHeight(size) > height + 0.01f) return false;
    return std::all_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return m.width(l, size, bold) <= width + 0.01f; });
}

}  // namespace

std::vector<std::string> wrapText(std::string_view text, float width, float size, bool bold, const TextMeasure& m)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        wrapParagraph(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), width,
                      size, bold, m, lines);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

bool onTypeScale(float size, const TypeScale& scale)
{
    return std::any_of(scale.begin(), scale.end(), [&](float step) { return std::abs(size - step) < 0.05f; });
}

float onScale(float size, const TypeScale& scale)
{
    // The index links the two scales: 30 is the second normal step, so the large scale gives its
    // second, 36.
    for (std::size_t i = 0; i < kTypeScale.size(); ++i)
        if (std::abs(size - kTypeScale[i]) < 0.05f) return scale[i];
    return size;
}

FittedText fitText(std::string_view text, float width, float height, float preferred, bool bold, const TextMeasure& m,
                   std::span<const float> steps)
{
    float largest = preferred > 0 ? preferred : std::clamp(height, kMinTextSize, kMaxAutoTextSize);
    auto attempt = [&](float size) {
        auto lines = wrapText(text, width, size, bold, m);
        bool ok = fitsAt(lines, width, height, size, bold, m);
        return std::pair{ok, std::move(lines)};
    };
    // A label of no size of its own takes the largest step its box holds; one that has a size
    // keeps it, and shrinks step by step.
    if (!steps.empty() && preferred <= 0) {
        // upper_bound finds the first step above `largest`, so the one before it is the biggest
        // that is not above. With steps 22, 30, 40, 60 and a height of 50 that is 40; below 22
        // `largest` stays as it was.
        auto below = std::upper_bound(steps.begin(), steps.end(), largest);
        largest = below == steps.begin() ? largest : *std::prev(below);
    }
    // This comes before the box is checked, so an empty text fits even a box without area.
    if (text.empty()) return {largest, {}, true};
    if (width <= 0 || height <= 0) return {kMinTextSize, wrapText(text, 0, kMinTextSize, bold, m), false};
    if (auto [ok, lines] = attempt(largest); ok || largest <= kMinTextSize) return {largest, std::move(lines), ok};
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        if (*step >= largest) continue;
        if (auto [ok, lines] = attempt(*step); ok) return {*step, std::move(lines), true};
        // Each step that fails lowers the ceiling for the search below.
        largest = *step;
    }
    // Search whole pixel sizes between the smallest and the largest for the biggest that fits.
    int lo = static_cast<int>(kMinTextSize), hi = static_cast<int>(std::floor(largest));
    // The minimum is tried first because it is the result the search falls back on. If it
    // overflows, no other size is tried.
    auto [minOk, minLines] = attempt(kMinTextSize);
    if (!minOk) return {kMinTextSize, std::move(minLines), false};
    FittedText result{kMinTextSize, std::move(minLines), true};
    while (lo < hi) {
        // Rounding up lets the loop end: with lo 10 and hi 11, rounding down would give 10 again
        // and lo would never move.
        int mid = (lo + hi + 1) / 2;
        auto [ok, lines] = attempt(static_cast<float>(mid));
        if (ok) {
            lo = mid;
            result = {static_cast<float>(mid), std::move(lines), true};
        } else {
            hi = mid - 1;
        }
    }
    return result;
}

}  // namespace mh
