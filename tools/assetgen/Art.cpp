/*
 * Turns a text file of recipes into placeholder PNGs. DrawArt parses and checks a line, looks its
 * kind up in the painter table, lets the painter fill a transparent canvas and writes the result
 * under the output folder. The kind frame9 goes round the table because it makes nine files from
 * one line. The first bad line ends the run, and images of the lines before it stay on disk.
 */
#include "Art.h"

#include "Canvas.h"
#include "Label.h"

#include "engine/graphics/textures/PngWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace assetgen {
namespace {

// One parsed recipe line; parameter stays empty when the line has none, and each painter decides
// what that means.
struct Recipe
{
    std::string name;
    std::string kind;
    int32_t width = 0;
    int32_t height = 0;
    Rgba color{};
    std::string parameter;
};

// Reads "#RRGGBBAA", so "#FF000080" gives 255, 0, 0, 128. The length is checked first because the
// reads start at fixed offsets 1, 3, 5 and 7. On failure out may already hold some channels, so
// callers must not use it.
bool ParseColor(const std::string& text, Rgba& out)
{
    if (text.size() != 9 || text[0] != '#')
        return false;
    for (size_t i = 0; i < 4; ++i) {
        unsigned value = 0;
        if (std::sscanf(text.c_str() + 1 + i * 2, "%2x", &value) != 1)
            return false;
        out[i] = static_cast<uint8_t>(value);
    }
    return true;
}

// Halves the colour channels with integer division (255 becomes 127) and keeps alpha, so a
// see-through colour stays equally see-through.
Rgba Darker(const Rgba& c)
{
    return {static_cast<uint8_t>(c[0] / 2), static_cast<uint8_t>(c[1] / 2), static_cast<uint8_t>(c[2] / 2),
            c[3]};
}

// Replaces the alpha instead of scaling it; callers multiply by the recipe's alpha themselves.
// Clamping comes before the narrowing cast, which would otherwise turn 256 into 0.
Rgba WithAlpha(const Rgba& c, int alpha)
{
    return {c[0], c[1], c[2], static_cast<uint8_t>(std::clamp(alpha, 0, 255))};
}

// Fill leaves out its end coordinates, so the last row and column start at size minus 1. It must
// run after the painter, whose border pixels it overwrites.
void Outline(Canvas& canvas, const Rgba& c)
{
    const Rgba edge = Darker(c);
    canvas.Fill(0, 0, canvas.Width(), 1, edge);
    canvas.Fill(0, canvas.Height() - 1, canvas.Width(), canvas.Height(), edge);
    canvas.Fill(0, 0, 1, canvas.Height(), edge);
    canvas.Fill(canvas.Width() - 1, 0, canvas.Width(), canvas.Height(), edge);
}

// Hashed lattice values, smoothly blended: the same seed gives the same image on every machine.
float Lattice(uint32_t seed, int32_t x, int32_t y)
{
    // All arithmetic is on unsigned values, where overflow wraps by definition; with signed
    // integers the result would not be the same everywhere.
    uint32_t h =
        seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    // The shifts carry high bits down, which matters because only the low 16 bits make the result.
    // Dividing by 65535 gives a range of 0 to 1, both ends included.
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

// Blends the values at the four lattice points round (x, y), first along x on the rows above and
// below, then along y between the two results. Period must be positive, since the lattice
// coordinates are taken modulo it.
float ValueNoise(uint32_t seed, float x, float y, int32_t period)
{
    const int32_t x0 = static_cast<int32_t>(std::floor(x)), y0 = static_cast<int32_t>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    // The remainder of a negative number is negative in C++, so the period is added and the
    // remainder taken again: with period 8, -1 becomes 7 and 8 becomes 0.
    const auto at = [&](int32_t i, int32_t j) {
        return Lattice(seed, (i % period + period) % period, (j % period + period) % period);
    };
    // The smoothing curve is flat at 0 and 1, so no creases show along lattice lines: 0.25 becomes
    // about 0.156, while 0.5 stays 0.5.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

using Painter = std::function<bool(const Recipe&, Canvas&)>;

// Maps a recipe kind to its painter. The table is built on the first call and shared afterwards. A
// painter returns false to reject its recipe, and may do so after it has drawn, because DrawArt
// then drops the canvas. A new kind needs just an entry here, unless it makes several files.
const std::map<std::string, Painter>& Painters()
{
    static const std::map<std::string, Painter> painters{
        {"solid",
         [](const Recipe& r, Canvas& c) {
             c.Fill(0, 0, c.Width(), c.Height(), r.color);
             return true;
         }},
        {"checker",
         [](const Recipe& r, Canvas& c) {
             // Cells are a quarter of the shorter side; the lower bound of 1 keeps images under 4
             // pixels from dividing by zero.
             const int32_t cell = std::max(1, std::min(c.Width(), c.Height()) / 4);
             for (int32_t y = 0; y < c.Height(); ++y)
                 for (int32_t x = 0; x < c.Width(); ++x)
                     c.Set(x, y, ((x / cell + y / cell) % 2) ? r.color : Darker(r.color));
             return true;
         }},
        {"ring",
         [](const Recipe& r, Canvas& c) {
             // "quarter": one quarter round the top left corner, to be mirrored into a whole ring.
             const bool quarter = r.parameter == "quarter";
             const float cx = quarter ? 0.0f : c.Width() * 0.5f, cy = quarter ? 0.0f : c.Height() * 0.5f;
             // A quarter ring has its centre in the corner, so its radius can span the whole
             // shorter side instead of half of it.
             const float outer = quarter ? std::min(c.Width(), c.Height()) : std::min(cx, cy);
             const float inner = outer * 0.7f;
             for (int32_t y = 0; y < c.Height(); ++y)
                 for (int32_t x = 0; x < c.Width(); ++x) {
                     const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                     // Each factor fades over one pixel, which smooths both edges. In a 64x64
                     // ring, outer is 32 and inner 22.4, so a pixel at distance 22.9 gets half the
                     // alpha and one at 22 none.
                     const float coverage =
                         std::clamp(outer - d, 0.0f, 1.0f) * std::clamp(d - inner, 0.0f, 1.0f);
                     c.Set(x, y, WithAlpha(r.color, static_cast<int>(r.color[3] * coverage)));
                 }
             return true;
         }},
        {"blob",
         [](const Recipe& r, Canvas& c) {
             // Alpha falls off as the square of the distance from the middle.
             const float cx = c.Width() * 0.5f, cy = c.Height() * 0.5f, outer = std::min(cx, cy);
             for (int32_t y = 0; y < c.Height(); ++y)
                 for (int32_t x = 0; x < c.Width(); ++x) {
                     // Distance is measured in radii: halfway out falloff is 0.5, so an alpha of
                     // 255 drops to 64 after rounding, and from one radius outwards it is 0.
                     const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / outer;
                     const float falloff = std::clamp(1.0f - d, 0.0f, 1.0f);
                     c.Set(x, y, WithAlpha(r.color, static_cast<int>(r.color[3] * falloff * falloff + 0.5f)));
                 }
             return true;
         }},
        {"arrow",
         [](const Recipe& r, Canvas& c) {
             // Pointing right: a shaft over the left half, a head over the right.
             for (int32_t y = 0; y < c.Height(); ++y)
                 for (int32_t x = 0; x < c.Width(); ++x) {
                     // v is the distance from the middle line, 0 to 0.5. The shaft therefore
                     // covers 30% of the height, and the head starts at full height at u = 0.5 and
                     // narrows to a point at the right edge. Other pixels keep the canvas's
                     // transparency.
                     const float u = (x + 0.5f) / c.Width(), v = std::fabs((y + 0.5f) / c.Height() - 0.5f);
                     const bool shaft = u < 0.5f && v < 0.15f;
                     const bool head = u >= 0.5f && v < (1.0f - u);
                     if (shaft || head)
                         c.Set(x, y, r.color);
                 }
             return true;
         }},
        {"ramp",
         [](const Recipe& r, Canvas& c) {
             // full: opaque; half: alpha falls off left to right; diagonal: falls off across the diagonal.
             for (int32_t y = 0; y < c.Height(); ++y)
                 for (int32_t x = 0; x < c.Width(); ++x) {
                     const float u = (x + 0.5f) / c.Width(), v = (y + 0.5f) / c.Height();
                     // Values are taken at pixel centres, so the ends are not quite full or empty:
                     // "half" over 4 pixels with alpha 255 runs from 223 to 32. Any other
                     // parameter paints opaque here, and the return below tells "full" from an
                     // unknown word.
                     const float a = r.parameter == "half" ? 1.0f - u
                                     : r.parameter == "diagonal"
                                         ? std::clamp(1.0f - (u + v) * 0.5f, 0.0f, 1.0f)
                                         : 1.0f;
                     c.Set(x, y, WithAlpha(r.color, static_cast<int>(r.color[3] * a + 0.5f)));
                 }
             return r.parameter == "full" || r.parameter == "half" || r.parameter == "diagonal";
         }},
        {"slope",
         [](const Recipe& r, Canvas& c) {
             // The solid triangle of a slope: fu floor rising to the right, fd falling, cu and cd the
             // ceilings.
             const std::string& p = r.parameter;
             for (int32_t y = 0; y < c.Height(); ++y)
                 for (int32_t x = 0; x < c.Width(); ++x) {
                     const float u = (x + 0.5f) / c.Width(), v = (y + 0.5f) / c.Height();
                     // v grows downwards, so floors keep the larger v. Near the lower right corner
                     // u is about 0.95 and v 0.93, which passes the 0.05 that fu asks for. The
                     // last branch also takes unknown parameters, which the return below rejects.
                     const bool inside = p == "fu"   ? v >= 1.0f - u
                                         : p == "fd" ? v >= u
                                         : p == "cu" ? v <= 1.0f - u
                                                     : v <= u;
                     if (inside)
                         c.Set(x, y, r.color);
                 }
             return p == "fu" || p == "fd" || p == "cu" || p == "cd";
         }},
        {"noise",
         [](const Recipe& r, Canvas& c) {
             // The seed is the parameter as a decimal number; text without leading digits, or no
             // parameter, gives seed 0.
             const uint32_t seed = static_cast<uint32_t>(std::strtoul(r.parameter.c_str(), nullptr, 10));
             const int32_t period = 8;
             for (int32_t y = 0; y < c.Height(); ++y)
                 for (int32_t x = 0; x < c.Width(); ++x) {
                     // The lattice wraps with the image, so the texture tiles seamlessly.
                     const float n = ValueNoise(seed, x * period / static_cast<float>(c.Width()),
                                                y * period / static_cast<float>(c.Height()), period);
                     c.Set(x, y, WithAlpha(r.color, static_cast<int>(r.color[3] * n)));
                 }
             return true;
         }},
        {"stripes",
         [](const Recipe& r, Canvas& c) {
             // Bands are a quarter of the width, at least 1 pixel to keep the division valid. A
             // width of 64 gives bands of 16, the second and fourth with zero alpha but the same
             // RGB.
             const int32_t band = std::max(1, c.Width() / 4);
             for (int32_t y = 0; y < c.Height(); ++y)
                 for (int32_t x = 0; x < c.Width(); ++x)
                     c.Set(x, y, (x / band) % 2 ? WithAlpha(r.color, 0) : r.color);
             return true;
         }},
        {"label",
         [](const Recipe& r, Canvas& c) {
             c.Fill(1, 0, c.Width() - 1, c.Height(), Darker(r.color));
             c.Fill(0, 1, c.Width(), c.Height() - 1, Darker(r.color));
             // Without a parameter the last part of the name is the text: "ui/start" shows
             // "start". When there is no slash, rfind gives npos, which plus 1 wraps to 0 and
             // keeps the whole name.
             return DrawLabelText(c, r.parameter.empty() ? r.name.substr(r.name.rfind('/') + 1) : r.parameter,
                                  r.color);
         }},
    };
    return painters;
}

// Recipe names may hold slashes, so the subfolders are made first. A folder that cannot be made
// throws, while a failed PNG write comes back as false.
bool Write(const std::string& outFolder, const std::string& name, const Canvas& canvas)
{
    const std::filesystem::path path = std::filesystem::path(outFolder) / (name + ".png");
    std::filesystem::create_directories(path.parent_path());
    return vek::WritePng(path.string(), canvas.image);
}

// Nine slices <name>1 ... <name>9 of a frame with a 2-pixel border.
bool DrawFrame9(const Recipe& r, const std::string& outFolder)
{
    // Slices run row by row from the top left. The recipe's size is that of the middle slice, not
    // of the frame: for 16x8 the corners are 4x4, top and bottom 16x4, the sides 4x8 and the
    // middle 16x8 at half alpha.
    const int32_t border = 2;
    for (int32_t slice = 0; slice < 9; ++slice) {
        const int32_t column = slice % 3, row = slice / 3;
        Canvas c(column == 1 ? r.width : border * 2, row == 1 ? r.height : border * 2);
        c.Fill(0, 0, c.Width(), c.Height(), slice == 4 ? WithAlpha(r.color, r.color[3] / 2) : r.color);
        if (!Write(outFolder, r.name + std::to_string(slice + 1), c))
            return false;
    }
    return true;
}

} // namespace

bool DrawArt(const std::string& recipeFile, const std::string& outFolder)
{
    std::ifstream in(recipeFile);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read\n", recipeFile.c_str());
        return false;
    }
    std::string line;
    int32_t number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so that messages give the line as an
        // editor shows it.
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Recipe r;
        std::string color;
        // Holds the line number by reference and so reports the current one; it returns false so
        // that callers can print and leave in one statement.
        const auto fail = [&](const std::string& problem) {
            std::fprintf(stderr, "%s:%d: %s\n", recipeFile.c_str(), number, problem.c_str());
            return false;
        };
        if (!(fields >> r.name >> r.kind >> r.width >> r.height >> color))
            return fail("expected <name> <kind> <width> <height> <#RRGGBBAA> [<parameter>]");
        // Read apart from the required fields because it may be missing. It is a single word and
        // ends at the first space.
        fields >> r.parameter;
        if (!ParseColor(color, r.color))
            return fail("bad colour '" + color + "'");
        // Must come before the canvas is made: a negative size cast to size_t would ask for a huge
        // buffer. The upper limit keeps one canvas to 64 MiB.
        if (r.width < 1 || r.height < 1 || r.width > 4096 || r.height > 4096)
            return fail("size " + std::to_string(r.width) + "x" + std::to_string(r.height) +
                        " is not 1..4096");
        if (r.kind == "frame9") {
            if (!DrawFrame9(r, outFolder))
                return fail("cannot write frame '" + r.name + "'");
            continue;
        }
        const auto painter = Painters().find(r.kind);
        if (painter == Painters().end())
            return fail("unknown kind '" + r.kind + "'");
        Canvas canvas(r.width, r.height);
        if (!painter->second(r, canvas))
            return fail("bad parameter '" + r.parameter + "' for " + r.kind);
        // Boxes get an edge so that neighbours on screen stay apart.
        if (r.kind == "checker" || r.kind == "label")
            Outline(canvas, r.color);
        if (!Write(outFolder, r.name, canvas))
            return fail("cannot write '" + r.name + "'");
    }
    return true;
}

} // namespace assetgen
