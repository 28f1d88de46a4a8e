/*
 * Turns a font face into a text ".fnt" description and a set of PNG pages. BakeFont drives it: it
 * opens the face with FreeType, renders each wanted glyph to coverage bytes, packs the glyph boxes
 * on pages, collects kerning, then writes the description and the pages. The glyph list is the
 * shared state: Render fills the metrics, packing adds the place and page, and both outputs read
 * them, so packing must come before any writing. Failures leave as std::runtime_error.
 */
#include "FontBaker.h"

#include "GlyphPacker.h"

#include "engine/graphics/text/FontFile.h"
#include "engine/graphics/textures/PngWriter.h"
#include "engine/graphics/text/Utf8Reader.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <boost/format.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vek::assetgen {

namespace {

// Padding is a clear border inside the glyph's own box and counts in its width and height; spacing
// is the gap that the packer leaves between boxes. A glyph with 10 x 12 pixels of ink gets a 12 x
// 14 box.
constexpr int32_t kPadding = 1;
constexpr int32_t kSpacing = 2;
constexpr int32_t kSmallPage = 512;
constexpr int32_t kLargePage = 1024;

// Owns both FreeType handles, so they are released on every way out of BakeFont, exceptions
// included. The face belongs to the library and must go first; null handles, from a start that
// failed half way, are skipped.
struct FreeTypeLibrary
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeTypeLibrary()
    {
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};

// A rendered glyph: its metrics and its coverage bytes, padding included.
struct RenderedGlyph
{
    uint32_t code = 0;
    FT_UInt index = 0;
    FontGlyphRecord record;
    std::vector<uint8_t> coverage;
};

// FreeType reports failure by return code; this turns a non-zero one into an exception that names
// the step.
void Check(FT_Error error, const std::string& what)
{
    if (error != 0)
        throw std::runtime_error((boost::format("FreeType error %1% %2%") % error % what).str());
}

// FreeType metrics are in 1/64 pixel. Rounding up keeps the line from being cut short: 1000 / 64 =
// 15.625 becomes 16.
int32_t CeilDiv64(FT_Pos value)
{
    return static_cast<int32_t>(std::ceil(static_cast<double>(value) / 64.0));
}

// Renders one glyph at the size already set on the face. FreeType reuses the face's single glyph
// slot at the next load, so the metrics and coverage are copied out here. The base is the
// baseline's distance from the top of the line, which turns FreeType's upward bearing into a
// downward offset.
RenderedGlyph Render(FT_Face face, uint32_t code, FT_UInt index, int32_t base)
{
    Check(FT_Load_Glyph(face, index, FT_LOAD_DEFAULT), (boost::format("loading glyph %1%") % code).str());
    Check(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL),
          (boost::format("rendering glyph %1%") % code).str());
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    RenderedGlyph glyph;
    glyph.code = code;
    glyph.index = index;
    glyph.record.xadvance =
        static_cast<int32_t>(std::lround(static_cast<double>(face->glyph->advance.x) / 64.0));
    // A glyph without ink, such as the space, keeps its advance but has size 0 and no coverage;
    // PackShelves and WritePage then pass over it.
    if (bitmap.width == 0 || bitmap.rows == 0)
        return glyph;
    const int32_t width = static_cast<int32_t>(bitmap.width) + 2 * kPadding;
    const int32_t height = static_cast<int32_t>(bitmap.rows) + 2 * kPadding;
    glyph.record.width = width;
    glyph.record.height = height;
    // Both offsets step back by the padding, so the ink itself does not move. With base 30 and
    // bitmap_top 22, yoffset is 30 - 22 - 1 = 7, and the ink starts one row lower, at 8.
    glyph.record.xoffset = face->glyph->bitmap_left - kPadding;
    glyph.record.yoffset = base - face->glyph->bitmap_top - kPadding;
    glyph.coverage.assign(static_cast<size_t>(width * height), 0);
    for (uint32_t row = 0; row < bitmap.rows; ++row) {
        // The pitch is the distance in bytes from row to row and may differ from the width, so
        // rows are copied one by one.
        const uint8_t* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        // Starts one row down and one column in, which leaves the zero-filled border around the
        // ink.
        uint8_t* target = glyph.coverage.data() + static_cast<size_t>((row + kPadding) * width + kPadding);
        std::copy(source, source + bitmap.width, target);
    }
    return glyph;
}

// Builds one square page from the glyphs placed on it. The page starts fully transparent, so the
// padding and the gaps between glyphs stay clear. It relies on the record's page, x and y being
// set by the packing step.
void WritePage(const std::string& path, int32_t size, const std::vector<RenderedGlyph>& glyphs, int32_t page)
{
    RgbaImage image;
    image.size = iVector2(size, size);
    image.pixels.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
    for (const RenderedGlyph& glyph : glyphs) {
        if (glyph.record.page != page || glyph.coverage.empty())
            continue;
        for (int32_t y = 0; y < glyph.record.height; ++y) {
            for (int32_t x = 0; x < glyph.record.width; ++x) {
                uint8_t* pixel = image.pixels.data() +
                                 (static_cast<size_t>(glyph.record.y + y) * static_cast<size_t>(size) +
                                  static_cast<size_t>(glyph.record.x + x)) *
                                     4;
                // The colour is white throughout the glyph's box, padding included, and the
                // coverage goes to alpha alone, so the shape lives only in the alpha channel.
                pixel[0] = pixel[1] = pixel[2] = 255;
                pixel[3] = glyph.coverage[static_cast<size_t>(y * glyph.record.width + x)];
            }
        }
    }
    if (!WritePng(path, image))
        throw std::runtime_error("cannot write " + path);
}

} // namespace

// The gap from 0x7F to 0x9F leaves out the delete and C1 control codes, which have no picture.
std::set<uint32_t> BaseGlyphSet()
{
    std::set<uint32_t> codes;
    for (uint32_t code = 0x20; code <= 0x7E; ++code)
        codes.insert(code);
    for (uint32_t code = 0xA0; code <= 0x17F; ++code)
        codes.insert(code);
    codes.insert(kReplacementCharacter);
    return codes;
}

// ReadCodePoint moves pos past what it read, which is what ends the loop. Control codes, including
// line breaks, and the byte order mark U+FEFF are dropped, so a text file can be passed in whole.
void AddCodePoints(std::string_view text, std::set<uint32_t>& codePoints)
{
    size_t pos = 0;
    while (pos < text.size()) {
        const uint32_t code = ReadCodePoint(text, pos);
        if (code >= 0x20 && code != 0x7F && !(code >= 0x80 && code < 0xA0) && code != 0xFEFF)
            codePoints.insert(code);
    }
}

void BakeFont(const FontBakeRequest& request)
{
    FreeTypeLibrary ft;
    Check(FT_Init_FreeType(&ft.library), "starting");
    Check(FT_New_Face(ft.library, request.sourceFile.c_str(), 0, &ft.face), "opening " + request.sourceFile);
    FT_Face face = ft.face;
    // A width of 0 tells FreeType to use the height for both. The size must be set before the
    // metrics below are read and before any glyph is loaded.
    Check(FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(request.pixelSize)), "setting the size");
    const int32_t lineHeight = CeilDiv64(face->size->metrics.height);
    const int32_t base = CeilDiv64(face->size->metrics.ascender);

    std::vector<RenderedGlyph> glyphs;
    // The set iterates in ascending order without repeats, so the char lines come out sorted by
    // code.
    for (const uint32_t code : request.codePoints) {
        const FT_UInt index = FT_Get_Char_Index(face, code);
        // Index 0 is the face's missing-glyph box, so code points the face lacks are left out
        // instead of being baked as boxes.
        if (index != 0)
            glyphs.push_back(Render(face, code, index, base));
    }
    if (glyphs.empty())
        throw std::runtime_error(request.sourceFile + " has none of the glyphs asked for");

    std::vector<PackedSize> sizes;
    for (const RenderedGlyph& glyph : glyphs)
        sizes.push_back({glyph.record.width, glyph.record.height});
    int32_t pageSize = kSmallPage;
    // The small page is tried first. If the glyphs spill over, all are packed again from the start
    // on large pages, since places for one page size do not carry over to the other.
    std::vector<PackedPlace> places = PackShelves(sizes, pageSize, kSpacing);
    if (CountPages(places) > 1) {
        pageSize = kLargePage;
        places = PackShelves(sizes, pageSize, kSpacing);
    }
    const int32_t pages = CountPages(places);
    if (pages > kFontMaxPages)
        throw std::runtime_error(request.sourceFile + ": the glyphs need more than 16 pages");
    // PackShelves returns places in input order, whatever order it packed in, so index i is the
    // same glyph in both lists.
    for (size_t i = 0; i < glyphs.size(); ++i) {
        glyphs[i].record.x = places[i].x;
        glyphs[i].record.y = places[i].y;
        glyphs[i].record.page = places[i].page;
    }

    std::map<std::pair<uint32_t, uint32_t>, int32_t> kernings;
    if (FT_HAS_KERNING(face)) {
        for (const RenderedGlyph& first : glyphs) {
            // Every ordered pair is asked for, a glyph with itself included, so the work grows
            // with the square of the glyph count.
            for (const RenderedGlyph& second : glyphs) {
                FT_Vector delta;
                if (FT_Get_Kerning(face, first.index, second.index, FT_KERNING_DEFAULT, &delta) != 0)
                    continue;
                // Kerning is also in 1/64 pixel. A delta of -40 rounds to -1 and is kept; 20
                // rounds to 0 and is dropped, which keeps the table short.
                const int32_t amount = static_cast<int32_t>(std::lround(static_cast<double>(delta.x) / 64.0));
                if (amount != 0)
                    kernings[{first.code, second.code}] = amount;
            }
        }
    }
    if (kernings.size() > static_cast<size_t>(kFontMaxKernings))
        throw std::runtime_error(request.sourceFile + ": more kerning pairs than a font may hold");

    const std::string fntPath = request.outputFolder + "/" + request.stem + ".fnt";
    std::ofstream out(fntPath, std::ios::binary | std::ios::trunc);
    out << boost::format("info face=\"%1% %2%\" size=%3% bold=%4% italic=%5% padding=%6%,%6%,%6%,%6% "
                         "spacing=%7%,%7%\n") %
               face->family_name % face->style_name % request.pixelSize %
               ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0 ? 1 : 0) %
               ((face->style_flags & FT_STYLE_FLAG_ITALIC) != 0 ? 1 : 0) % kPadding % kSpacing;
    out << boost::format("common lineHeight=%1% base=%2% scaleW=%3% scaleH=%3% pages=%4%\n") % lineHeight %
               base % pageSize % pages;
    // These names must match the ones WritePage is given at the end, or the description points at
    // pages that do not exist.
    for (int32_t page = 0; page < pages; ++page)
        out << boost::format("page id=%1% file=\"%2%_%1%.png\"\n") % page % request.stem;
    out << "chars count=" << glyphs.size() << "\n";
    for (const RenderedGlyph& glyph : glyphs) {
        const FontGlyphRecord& r = glyph.record;
        out << boost::format("char id=%1% x=%2% y=%3% width=%4% height=%5% xoffset=%6% yoffset=%7% "
                             "xadvance=%8% page=%9%\n") %
                   glyph.code % r.x % r.y % r.width % r.height % r.xoffset % r.yoffset % r.xadvance % r.page;
    }
    out << "kernings count=" << kernings.size() << "\n";
    for (const auto& [pair, amount] : kernings)
        out << boost::format("kerning first=%1% second=%2% amount=%3%\n") % pair.first % pair.second % amount;
    // Closing flushes the buffered text, so the test after it also catches a write that fails at
    // the very end.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + fntPath);
    for (int32_t page = 0; page < pages; ++page)
        WritePage((boost::format("%1%/%2%_%3%.png") % request.outputFolder % request.stem % page).str(),
                  pageSize, glyphs, page);
}

} // namespace vek::assetgen
