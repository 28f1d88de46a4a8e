/*
 * Turns a font name into parsed glyph data plus one texture per page, and answers glyph, kerning
 * and width queries on the result. Load resolves the path, reads and parses the text, then fetches
 * the page images, throwing AssetLoadError at the first problem. Load and the three-argument
 * constructor both finish with Index, which derives the pointers that FindGlyph and GetDrawnGlyph
 * return. MeasureTextWidth goes through those same lookups, so a missing glyph counts with the
 * width of its replacement.
 */
#include "engine/graphics/text/Font.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/files/PathUtils.h"
#include "engine/graphics/text/FontDirectory.h"
#include "engine/graphics/text/TextMarkup.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/AssetLoadError.h"
#include "engine/runtime/assets/AssetTypeRegistry.h"

#include <boost/format.hpp>

#include <algorithm>
#include <optional>

namespace vek {

Font::Font(std::string name, FontFileData data, std::vector<Texture> pages)
    : m_fontName(std::move(name)), m_data(std::move(data)), m_pages(std::move(pages))
{
    Index();
}

void Font::Load(const char* name, AssetHandler& handler)
{
    SetLoadState(kLoading);
    m_fontName = name;
    const std::string path = GetFontFile(name);
    // Rejects an oversized file before it is read into memory. Without a reported size this test
    // is skipped, and the check after reading still applies.
    const std::optional<uint64_t> size = FileHandler::GetStoredSize(path, FileHandler::kBundle);
    if (size && *size > kFontFileMaxBytes)
        throw AssetLoadError((boost::format("%1%: file exceeds limit %2%") % path % kFontFileMaxBytes).str());
    std::string text;
    if (FileHandler::ReadFileToString(path, text, FileHandler::kBundle) == 0)
        throw AssetLoadError(path + ": missing");
    // A compressed file unpacks to more than its stored size.
    if (text.size() > kFontFileMaxBytes)
        throw AssetLoadError((boost::format("%1%: file exceeds limit %2%") % path % kFontFileMaxBytes).str());
    m_data = ParseFontFile(path, text);

    const std::string folder = GetDirectory(path);
    for (size_t page = 0; page < m_data.pageFiles.size(); ++page) {
        const std::string& file = m_data.pageFiles[page];
        // Errors about an image point at the .fnt line that declared the page, which the parser
        // kept in pageLines.
        auto fail = [&](const std::string& problem) {
            throw AssetLoadError(
                (boost::format("%1%:%2%: page '%3%'%4%") % path % m_data.pageLines[page] % file % problem)
                    .str());
        };
        Texture texture = handler.GetTexture(JoinPath(folder, StripExtension(file)));
        if (texture.IsEmpty())
            fail(" missing");
        const int32_t width = static_cast<int32_t>(texture.region.width);
        const int32_t height = static_cast<int32_t>(texture.region.height);
        // A cache that does not know sizes yet reports 0.
        if ((width != 0 || height != 0) && (width != m_data.scaleW || height != m_data.scaleH))
            fail((boost::format(": image is %1%x%2%, expected %3%x%4%") % width % height % m_data.scaleW %
                  m_data.scaleH)
                     .str());
        // Pages are appended in id order, so a glyph's page number indexes m_pages directly.
        m_pages.push_back(std::move(texture));
    }
    Index();
    SetLoadState(kLoaded);
}

// Stores pointers into m_data.glyphs, so it must run again whenever that map is replaced.
void Font::Index()
{
    m_latin.fill(nullptr);
    for (const auto& [code, glyph] : m_data.glyphs) {
        if (code < m_latin.size())
            m_latin[code] = &glyph;
    }
    // Needs the table above to be filled first, because the lookup of '?' (63) is answered from
    // m_latin alone.
    m_replacement = FindGlyph(kReplacementCharacter);
    if (m_replacement == nullptr)
        m_replacement = FindGlyph('?');
}

const FontGlyphRecord* Font::FindGlyph(uint32_t code) const
{
    // A null entry here is final: the table mirrors the map for codes 0 to 255, so no second
    // lookup is needed.
    if (code < m_latin.size())
        return m_latin[code];
    const auto found = m_data.glyphs.find(code);
    return found != m_data.glyphs.end() ? &found->second : nullptr;
}

const FontGlyphRecord* Font::GetDrawnGlyph(uint32_t code) const
{
    const FontGlyphRecord* glyph = FindGlyph(code);
    return glyph != nullptr ? glyph : m_replacement;
}

int32_t Font::GetKerning(uint32_t first, uint32_t second) const
{
    if (m_data.kernings.empty())
        return 0;
    const auto found = m_data.kernings.find(KerningKey(first, second));
    return found != m_data.kernings.end() ? found->second : 0;
}

const Texture& Font::GetPage(int32_t page) const
{
    // One shared empty texture lets the function return a reference that stays valid for a bad
    // index too.
    static const Texture kNone;
    return page >= 0 && page < static_cast<int32_t>(m_pages.size()) ? m_pages[static_cast<size_t>(page)]
                                                                    : kNone;
}

// Sums whole pixels and keeps the largest pen position. With advances 10 and 12 and a kerning of
// -2 between them, the pen goes to 10, then 20.
float Font::MeasureTextWidth(std::string_view text) const
{
    int32_t widest = 0;
    int32_t pen = 0;
    uint32_t previous = 0;
    ForEachMarkupItem(text, [&](const MarkupItem& item) {
        // A tag leaves pen and previous alone, so two characters still kern across it.
        if (item.kind == MarkupItem::kTag)
            return;
        if (item.code == '\n') {
            pen = 0;
            // Keeps the last character of one line from kerning with the first of the next.
            previous = 0;
            return;
        }
        if (const FontGlyphRecord* glyph = GetDrawnGlyph(item.code)) {
            pen += GetKerning(previous, item.code) + glyph->xadvance;
            widest = std::max(widest, pen);
        }
        previous = item.code;
    });
    return static_cast<float>(widest);
}

} // namespace vek
