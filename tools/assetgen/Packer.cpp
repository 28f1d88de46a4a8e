/*
 * Reads the PNGs of an art folder, gathers them into atlas groups and writes page images, a text
 * map of where the textures lie, and a page list beside each sprite set. PackAtlases drives it:
 * images not meant for a page are written out at once, the others become Items that PackGroup
 * places on Pages. Placement finishes before a canvas is made, because the canvas size follows
 * from the space used. The canvases run parallel to the list of pages. A failure is printed and
 * ends the run, and files written by then stay.
 */
#include "Packer.h"

#include "Canvas.h"
#include "Files.h"

#include "engine/foundation/math/iRect.h"
#include "engine/graphics/textures/PngWriter.h"
#include "engine/graphics/textures/TextureFile.h"
#include "engine/graphics/textures/TextureName.h"
#include "engine/graphics/textures/TextureRules.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace assetgen {
namespace {

namespace fs = std::filesystem;

// Free pixels between bordered cells. A 30 pixel wide image in a cell at x 0 fills columns 1 to 30
// with borders at 0 and 31; the next cell starts at 34.
constexpr int32_t kGap = 2;
// Each packed image carries one extruded pixel on every side.
constexpr int32_t kBorder = 1;

struct Item
{
    std::string name;
    vek::TextureSettings settings;
    vek::RgbaImage image;
    // The packed part of the image.
    vek::iRect source;
    bool trimmed = false;
    size_t page = 0;
    // On the page.
    vek::iRect rect;
};

struct Page
{
    std::string name;
    vek::TextureSettings settings;
    int32_t usedWidth = 0;
    int32_t usedHeight = 0;
};

// The smallest rectangle holding the pixels with alpha above 0: such pixels at (1,1) and (2,3)
// alone give {1, 1, 2, 3}. A fully transparent image gives one pixel, so the rectangle is not
// empty.
vek::iRect OpaqueBounds(const vek::RgbaImage& image)
{
    int32_t left = image.size.x, top = image.size.y, right = -1, bottom = -1;
    for (int32_t y = 0; y < image.size.y; ++y)
        for (int32_t x = 0; x < image.size.x; ++x)
            if (image.At(x, y)[3] != 0) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {0, 0, 1, 1};
    return {left, top, right - left + 1, bottom - top + 1};
}

int32_t NextPowerOfTwo(int32_t value)
{
    int32_t p = 1;
    while (p < value)
        p *= 2;
    return p;
}

// The source rectangle with a border repeating its edge pixels.
void Blit(const Item& item, Canvas& page)
{
    const vek::iRect& s = item.source;
    // Runs one pixel past the rectangle on both sides while the clamp holds the read inside it, so
    // x = -1 copies column 0. Filtering at the edge then blends with the same colour instead of an
    // empty pixel.
    for (int32_t y = -kBorder; y < s.height + kBorder; ++y)
        for (int32_t x = -kBorder; x < s.width + kBorder; ++x) {
            const uint8_t* p =
                item.image.At(s.x + std::clamp(x, 0, s.width - 1), s.y + std::clamp(y, 0, s.height - 1));
            page.Set(item.rect.x + x, item.rect.y + y, {p[0], p[1], p[2], p[3]});
        }
}

const char* FormatName(vek::TextureFormatType format)
{
    return format == vek::kTextureFormatRgba4    ? "rgba4444"
           : format == vek::kTextureFormatRgb565 ? "rgb565"
                                                 : "rgba8";
}

bool Fail(const std::string& problem)
{
    std::fprintf(stderr, "assetgen atlas: %s\n", problem.c_str());
    return false;
}

// Shelf packing of one group, tallest first, into pages of the group's size.
bool PackGroup(const std::string& group, std::vector<Item*> items, std::vector<Page>& pages)
{
    // Tallest first means the first cell of a row sets its height and later ones can't outgrow it.
    // Names break ties, which keeps the result the same from run to run.
    std::sort(items.begin(), items.end(), [](const Item* a, const Item* b) {
        return a->source.height != b->source.height ? a->source.height > b->source.height : a->name < b->name;
    });
    // A page has one filter, format and premultiply setting, so members are compared with the
    // tallest one, which also gives the page size.
    const vek::TextureSettings& first = items.front()->settings;
    const int32_t side = first.pageSize;
    int32_t x = 0, y = 0, rowHeight = 0, pageIndex = -1;
    for (Item* item : items) {
        const vek::TextureSettings& s = item->settings;
        const auto differs = [&](const char* what, const std::string& wants, const std::string& has) {
            return Fail("group '" + group + "': texture '" + item->name + "' wants " + what + " " + wants +
                        ", page has " + has);
        };
        if (s.linear != first.linear)
            return differs("filter", s.linear ? "linear" : "nearest", first.linear ? "linear" : "nearest");
        if (s.format != first.format)
            return differs("format", FormatName(s.format), FormatName(first.format));
        if (s.premultiply != first.premultiply)
            return differs("premultiply", s.premultiply ? "true" : "false",
                           first.premultiply ? "true" : "false");
        const int32_t cellWidth = item->source.width + 2 * kBorder,
                      cellHeight = item->source.height + 2 * kBorder;
        // Checked before placing, since a cell larger than the page would not fit on a new one
        // either.
        if (cellWidth > side || cellHeight > side)
            return Fail("texture '" + item->name + "' does not fit a " + std::to_string(side) + " page");
        // The row is closed first, and the page test follows with the new y. With a side of 64 and
        // two cells of 32 x 22, the second sees 34 + 32 > 64 and moves to x 0, y 24.
        if (pageIndex >= 0 && x + cellWidth > side) {
            x = 0;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        if (pageIndex < 0 || y + cellHeight > side) {
            pages.push_back({group + "_" + std::to_string(++pageIndex), first, 0, 0});
            x = y = rowHeight = 0;
        }
        // The list also holds the pages of earlier groups, so the index comes from its size and
        // not from pageIndex, which counts within this group.
        item->page = pages.size() - 1;
        item->rect = {x + kBorder, y + kBorder, item->source.width, item->source.height};
        Page& page = pages.back();
        page.usedWidth = std::max(page.usedWidth, x + cellWidth);
        page.usedHeight = std::max(page.usedHeight, y + cellHeight);
        x += cellWidth + kGap;
        rowHeight = std::max(rowHeight, cellHeight);
    }
    return true;
}

// The pages holding the images a sprite set names.
std::set<std::string> PagesOfSet(const fs::path& setFile, const std::map<std::string, std::string>& pageOf)
{
    // An unreadable set file gives no pages. The std::set drops duplicates and sorts the names;
    // images that aren't on a page, such as stand-alone textures, are passed over.
    std::set<std::string> pages;
    pugi::xml_document document;
    if (!document.load_file(setFile.c_str()))
        return pages;
    for (const pugi::xpath_node& found : document.select_nodes("//*[@Image]")) {
        const auto name = vek::NormaliseTextureName(found.node().attribute("Image").value());
        if (name && pageOf.contains(*name))
            pages.insert(pageOf.at(*name));
    }
    return pages;
}

} // namespace

bool PackAtlases(const std::string& artFolder, const std::string& bundleFolder)
{
    const fs::path bundle(bundleFolder);
    vek::TextureRules rules;
    const fs::path rulesPath = bundle / vek::TextureRules::kPath;
    try {
        if (fs::exists(rulesPath))
            rules = vek::TextureRules::Parse(ReadWholeFile(rulesPath));
    } catch (const std::exception& error) {
        return Fail(error.what());
    }

    std::vector<Item> items;
    for (const fs::path& file : ListFiles(artFolder, ".png")) {
        const std::string relative = fs::relative(file, artFolder).generic_string();
        const auto name = vek::NormaliseTextureName(relative);
        if (!name)
            return Fail("bad texture name '" + relative + "'");
        Item item;
        item.name = *name;
        item.settings = rules.Resolve(*name);
        std::string error;
        if (!ReadPng(file, *name, item.image, error))
            return Fail(error);
        // Repeat and mipmaps keep a texture off the pages even if its settings ask for an atlas:
        // wrapping covers a whole texture, not a part of one.
        if (!item.settings.atlas || item.settings.repeat || item.settings.mipmaps) {
            if ((item.settings.repeat || item.settings.mipmaps) &&
                !(vek::IsPowerOfTwo(item.image.size.x) && vek::IsPowerOfTwo(item.image.size.y)))
                return Fail("texture '" + *name + "' needs a power-of-two size for repeat/mipmaps");
            if (!WritePngFile(bundle / (*name + ".png"), item.image))
                return Fail("cannot write " + *name);
            continue;
        }
        item.source = item.settings.trim ? OpaqueBounds(item.image)
                                         : vek::iRect{0, 0, item.image.size.x, item.image.size.y};
        // The source lies inside the image, so equal sizes mean nothing was cut and the offset
        // needs no test.
        item.trimmed = item.source.width != item.image.size.x || item.source.height != item.image.size.y;
        items.push_back(std::move(item));
    }
    // Sorting has to come before the groups take pointers into items; sorting or growing the
    // vector later would leave them on the wrong or freed elements.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.name < b.name; });

    std::map<std::string, std::vector<Item*>> groups;
    for (Item& item : items)
        groups[item.settings.group].push_back(&item);
    std::vector<Page> pages;
    for (auto& [group, members] : groups)
        if (!PackGroup(group, members, pages))
            return false;

    std::ostringstream map;
    map << "atlases 1\n# page <name> <width> <height> <filter> <format> <premultiplied>\n";
    std::vector<Canvas> canvases;
    for (const Page& page : pages) {
        const int32_t width = NextPowerOfTwo(page.usedWidth), height = NextPowerOfTwo(page.usedHeight);
        canvases.emplace_back(width, height);
        map << "page " << page.name << ' ' << width << ' ' << height << ' '
            << (page.settings.linear ? "linear" : "nearest") << ' ' << FormatName(page.settings.format) << ' '
            << (page.settings.premultiply ? 1 : 0) << '\n';
    }
    map << "# t <texture name> <page> <x> <y> <w> <h> [<trim x> <trim y> <original w> <original h>]\n";
    std::map<std::string, std::string> pageOf;
    for (const Item& item : items) {
        Blit(item, canvases[item.page]);
        pageOf[item.name] = pages[item.page].name;
        map << "t " << item.name << ' ' << pages[item.page].name << ' ' << item.rect.x << ' ' << item.rect.y
            << ' ' << item.rect.width << ' ' << item.rect.height;
        // A 40 x 28 image cut to 30 x 20 at (3,2) adds "3 2 40 28", from which the original frame
        // can be rebuilt.
        if (item.trimmed)
            map << ' ' << item.source.x << ' ' << item.source.y << ' ' << item.image.size.x << ' '
                << item.image.size.y;
        map << '\n';
    }
    for (size_t i = 0; i < pages.size(); ++i)
        if (!WritePngFile(bundle / "Atlases" / (pages[i].name + ".png"), canvases[i].image))
            return Fail("cannot write page " + pages[i].name);
    if (!WriteWholeFile(bundle / "Atlases" / "atlases.map", map.str()))
        return Fail("cannot write atlases.map");

    // Needs pageOf filled by the loop above. A set with no packed images still gets a list,
    // holding just the heading line.
    for (const fs::path& setFile : ListFiles(bundle, "spriteset.dat")) {
        std::string list = "# atlas pages of this sprite set, written by assetgen atlas\n";
        for (const std::string& page : PagesOfSet(setFile, pageOf))
            list += page + "\n";
        if (!WriteWholeFile(setFile.parent_path() / "atlas.lst", list))
            return Fail("cannot write " + (setFile.parent_path() / "atlas.lst").string());
    }
    return true;
}

} // namespace assetgen
