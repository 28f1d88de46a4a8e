#pragma once

#include "engine/foundation/math/iRect.h"
#include "engine/graphics/textures/RgbaImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <ostream>

namespace vek::test {

using Rgb = std::array<uint8_t, 3>;

// WCAG 2's relative luminance of an sRGB colour: 0 for black to 1 for white.
inline double RelativeLuminance(const Rgb& colour)
{
    double channels[3];
    for (int i = 0; i < 3; ++i) {
        const double c = colour[i] / 255.0;
        channels[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * channels[0] + 0.7152 * channels[1] + 0.0722 * channels[2];
}

// WCAG 2's contrast ratio, from 1 (the same) to 21 (black and white), in either order. Text wants 4.5 or
// more.
inline double ContrastRatio(const Rgb& a, const Rgb& b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A caption on a plain face, as a frame shows it.
struct TextContrast
{
    Rgb face{};           // the commonest colour of the box
    Rgb text{};           // the pixel that stands out most from it: a glyph's core
    double ratio = 1.0;   // between the two
    int32_t textPixels{}; // pixels at 1.5:1 or more from the face: the glyphs and their edges
};

inline std::ostream& operator<<(std::ostream& out, const TextContrast& c)
{
    return out << "text " << int(c.text[0]) << "," << int(c.text[1]) << "," << int(c.text[2]) << " on face "
               << int(c.face[0]) << "," << int(c.face[1]) << "," << int(c.face[2]) << ": " << c.ratio
               << ":1 over " << c.textPixels << " pixels";
}

// Measures the box of the image (clipped to it), which should hold nothing but a face and its caption.
inline TextContrast MeasureTextContrast(const RgbaImage& image, const iRect& box)
{
    const int32_t left = std::max(box.x, 0), top = std::max(box.y, 0);
    const int32_t right = std::min(box.x + box.width, image.size.x);
    const int32_t bottom = std::min(box.y + box.height, image.size.y);
    const auto colourAt = [&image](int32_t x, int32_t y) {
        const uint8_t* p = image.At(x, y);
        return Rgb{p[0], p[1], p[2]};
    };
    std::map<Rgb, int32_t> counts;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
            ++counts[colourAt(x, y)];
    TextContrast result;
    int32_t most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most) {
            most = count;
            result.face = colour;
        }
    result.text = result.face;
    for (const auto& [colour, count] : counts) {
        const double ratio = ContrastRatio(colour, result.face);
        if (ratio >= 1.5)
            result.textPixels += count;
        if (ratio > result.ratio) {
            result.ratio = ratio;
            result.text = colour;
        }
    }
    return result;
}

} // namespace vek::test
