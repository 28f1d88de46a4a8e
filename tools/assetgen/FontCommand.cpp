/*
 * Bakes the fonts that a bundle lists. RunFontCommand parses the list, gathers one set of code
 * points from the base set and the bundle's texts, and then, for each distinct output file, has
 * ParseSource turn the entry's source into a font file and size and hands a request to BakeFont.
 * The code points must be complete before the first bake, since every font gets the same set.
 */
#include "FontCommand.h"

#include "FontBaker.h"

#include "engine/foundation/files/PathUtils.h"
#include "engine/graphics/text/FontList.h"

#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <utility>

namespace fs = std::filesystem;

namespace vek::assetgen {

namespace {

constexpr const char* kLicenceSource = "/usr/share/doc/fonts-dejavu-core/copyright";
constexpr const char* kLicenceName = "LICENSE-DejaVu.txt";

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "DejaVu Sans Bold 36" -> the face's file and 36.
std::pair<std::string, int32_t> ParseSource(const FontListEntry& entry, const std::string& fontFolder)
{
    static const std::pair<const char*, const char*> kFaces[] = {
        {"DejaVu Sans", "DejaVuSans.ttf"},
        {"DejaVu Sans Bold", "DejaVuSans-Bold.ttf"},
        {"DejaVu Sans Mono", "DejaVuSansMono.ttf"},
    };
    // The face name may hold spaces, so the split is at the last one. "DejaVu Sans" with no size
    // splits into "DejaVu" and "Sans"; the second is no number, the size stays 0 and the entry is
    // refused.
    const size_t space = entry.source.rfind(' ');
    const std::string face = space == std::string::npos ? std::string() : entry.source.substr(0, space);
    int32_t size = 0;
    if (space != std::string::npos &&
        !boost::conversion::try_lexical_convert(entry.source.substr(space + 1), size))
        size = 0;
    for (const auto& [name, file] : kFaces) {
        // The face must match a table name exactly, and the size must lie from 1 to 256.
        if (face == name && size > 0 && size <= 256)
            return {fontFolder + "/" + file, size};
    }
    throw std::runtime_error("fonts.txt:" + std::to_string(entry.line) + ": cannot bake from '" +
                             entry.source + "' (expected a DejaVu face and a size)");
}

} // namespace

void RunFontCommand(const std::string& bundleFolder, const std::string& fontFolder)
{
    const fs::path fonts = fs::path(bundleFolder) / "Fonts";
    std::vector<std::string> errors;
    const std::vector<FontListEntry> entries =
        ParseFontList("fonts.txt", ReadText(fonts / "fonts.txt"), errors);
    // Any error in the list stops the command before a font is written; only the first is
    // reported.
    if (!errors.empty())
        throw std::runtime_error(errors.front());

    std::set<uint32_t> codePoints = BaseGlyphSet();
    const fs::path languages = fs::path(bundleFolder) / "Language";
    if (fs::is_directory(languages)) {
        for (const fs::directory_entry& file : fs::directory_iterator(languages)) {
            // The language tables and the credits ("credits.<language>") are all the text there is.
            if (file.path().extension() == ".csv" || file.path().stem() == "credits")
                AddCodePoints(ReadText(file.path()), codePoints);
        }
    }

    std::set<std::string> baked;
    for (const FontListEntry& entry : entries) {
        // The first entry for a file decides its face and size; later ones are skipped without
        // their source being parsed.
        if (!baked.insert(entry.file).second)
            continue;
        const auto [source, size] = ParseSource(entry, fontFolder);
        FontBakeRequest request;
        request.sourceFile = source;
        request.pixelSize = size;
        const fs::path fnt = fonts / entry.file;
        // An entry may name a file in a subfolder, so the output folder comes from the joined path
        // and is created before the bake.
        request.outputFolder = fnt.parent_path().string();
        request.stem = GetBaseName(entry.file);
        request.codePoints = codePoints;
        fs::create_directories(request.outputFolder);
        BakeFont(request);
        std::cout << "baked " << fnt.string() << " from " << entry.source << "\n";
    }
    // Without the licence file on this machine the copy is skipped and the command still succeeds.
    if (fs::exists(kLicenceSource))
        fs::copy_file(kLicenceSource, fonts / kLicenceName, fs::copy_options::overwrite_existing);
}

} // namespace vek::assetgen
