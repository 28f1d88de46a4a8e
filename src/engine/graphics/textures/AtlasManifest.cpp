/*
 * Parses the text of an atlas manifest into pages and texture entries and finds entries by name.
 * Parse feeds a ManifestReader line by line, which splits each line into tokens, wants the header
 * first and then dispatches on the keyword. A page has to be declared before the entries that name
 * it. The first problem throws a CheckReleaseError with the line number, so a caller gets either a
 * complete manifest or none.
 */
#include "engine/graphics/textures/AtlasManifest.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/text/StringUtils.h"
#include "engine/graphics/textures/TextureName.h"

#include <algorithm>
#include <charconv>

namespace vek {
namespace {

// Holds a reference to the manifest it fills, which has to outlive it. The tokens are views into
// the current line and are replaced by the next one.
class ManifestReader
{
public:
    explicit ManifestReader(AtlasManifest& manifest) : m_manifest(manifest) {}

    void ReadLine(std::string_view line, int32_t number)
    {
        m_line = number;
        if (line.size() > AtlasManifest::kMaxLineLength)
            Fail("line exceeds limit " + std::to_string(AtlasManifest::kMaxLineLength));
        Split(line);
        // Blank lines and comments are skipped, even before the header. A '#' counts only at the
        // start of the first token; later in a line it is an ordinary field.
        if (m_tokens.empty() || m_tokens[0].starts_with("#"))
            return;
        if (!m_sawHeader) {
            if (m_tokens.size() != 2 || m_tokens[0] != "atlases" || m_tokens[1] != "1")
                Fail("bad header (expected 'atlases 1')");
            m_sawHeader = true;
            return;
        }
        if (m_tokens[0] == "page")
            ReadPage();
        else if (m_tokens[0] == "t")
            ReadEntry();
        else
            Fail("unknown keyword '" + std::string(m_tokens[0]) + "'");
    }

    void Finish(int32_t lines)
    {
        m_line = std::max(lines, 1);
        if (!m_sawHeader)
            Fail("bad header (expected 'atlases 1')");
    }

private:
    [[noreturn]] void Fail(const std::string& problem) const
    {
        throw CheckReleaseError("atlases.map:" + std::to_string(m_line) + ": " + problem);
    }

    void Split(std::string_view line)
    {
        m_tokens.clear();
        size_t i = 0;
        while (i < line.size()) {
            // The carriage return counts as a blank, so lines ending in CR LF split the same way
            // as those ending in LF.
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
                ++i;
            const size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                ++i;
            if (i > start)
                m_tokens.push_back(line.substr(start, i - start));
        }
    }

    // The whole token must be a 32-bit decimal integer: "12px" and out-of-range values fail.
    // Fields are indexed from 0 here but from 1 in the message. Callers check the token count
    // first, as the index is not tested.
    int32_t Number(size_t field) const
    {
        const std::string_view token = m_tokens[field];
        int32_t value = 0;
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (error != std::errc() || end != token.data() + token.size())
            Fail("bad number '" + std::string(token) + "' in field " + std::to_string(field + 1));
        return value;
    }

    void ExpectFields(size_t count) const
    {
        if (m_tokens.size() != count)
            Fail("expected " + std::to_string(count) + " fields, got " + std::to_string(m_tokens.size()));
    }

    // Fields: keyword, name, width, height, filter, format, premultiplied. The page is added only
    // after every check has passed.
    void ReadPage()
    {
        ExpectFields(7);
        AtlasManifest::Page page;
        page.name = std::string(m_tokens[1]);
        if (!IsLowerCaseName(page.name))
            Fail("bad page name '" + page.name + "'");
        for (const auto& other : m_manifest.pages) {
            if (other.name == page.name)
                Fail("page '" + page.name + "' declared twice");
        }
        if (m_manifest.pages.size() >= AtlasManifest::kMaxPages)
            Fail("pages exceeds limit " + std::to_string(AtlasManifest::kMaxPages));
        page.width = Number(2);
        page.height = Number(3);
        if (page.width < 1 || page.height < 1 || page.width > AtlasManifest::kMaxSide ||
            page.height > AtlasManifest::kMaxSide)
            Fail("page size " + std::to_string(page.width) + "x" + std::to_string(page.height) +
                 " is not 1..4096");
        if (m_tokens[4] != "linear" && m_tokens[4] != "nearest")
            Fail("bad value '" + std::string(m_tokens[4]) + "' for filter");
        page.linear = m_tokens[4] == "linear";
        if (m_tokens[5] == "rgba8")
            page.format = kTextureFormatRgba8;
        else if (m_tokens[5] == "rgba4444")
            page.format = kTextureFormatRgba4;
        else
            Fail("bad value '" + std::string(m_tokens[5]) + "' for format");
        if (m_tokens[6] != "0" && m_tokens[6] != "1")
            Fail("bad value '" + std::string(m_tokens[6]) + "' for premultiplied");
        page.premultiplied = m_tokens[6] == "1";
        m_manifest.pages.push_back(std::move(page));
    }

    // Fields: keyword, texture name, page, then x, y, width and height of the rectangle,
    // optionally followed by the trim's x, y, original width and original height. The name is
    // normalised before the duplicate test, so two spellings of one name collide.
    void ReadEntry()
    {
        if (m_tokens.size() != 7 && m_tokens.size() != 11)
            Fail("expected 7 or 11 fields, got " + std::to_string(m_tokens.size()));
        const std::optional<std::string> name = NormaliseTextureName(m_tokens[1]);
        if (!name)
            Fail("bad texture name '" + std::string(m_tokens[1]) + "'");
        const auto existing = m_manifest.byName.find(*name);
        if (existing != m_manifest.byName.end())
            Fail("duplicate texture '" + *name + "' (first on line " +
                 std::to_string(m_manifest.entries[existing->second].line) + ")");
        if (m_manifest.entries.size() >= AtlasManifest::kMaxEntries)
            Fail("entries exceeds limit " + std::to_string(AtlasManifest::kMaxEntries));
        // The page count stands for "not found", as no valid index reaches it.
        size_t page = m_manifest.pages.size();
        for (size_t i = 0; i < m_manifest.pages.size(); ++i) {
            if (m_manifest.pages[i].name == m_tokens[2])
                page = i;
        }
        if (page == m_manifest.pages.size())
            Fail("unknown page '" + std::string(m_tokens[2]) + "'");
        AtlasManifest::Entry entry;
        entry.name = *name;
        entry.page = page;
        entry.rect = iRect(Number(3), Number(4), Number(5), Number(6));
        entry.line = m_line;
        const AtlasManifest::Page& p = m_manifest.pages[page];
        const iRect& r = entry.rect;
        // 64-bit sums: the fields may be anything a 32-bit integer holds.
        if (r.x < 0 || r.y < 0 || r.width < 1 || r.height < 1 || int64_t(r.x) + r.width > p.width ||
            int64_t(r.y) + r.height > p.height)
            Fail("rect " + Join({r.x, r.y, r.width, r.height}) + " outside page " + p.name + " (" +
                 std::to_string(p.width) + "x" + std::to_string(p.height) + ")");
        // The trim says where the rectangle sat in the untrimmed image. A 30x20 rectangle with
        // trim 5,4,40,32 passes, since 5 + 30 is within 40 and 4 + 20 within 32.
        if (m_tokens.size() == 11) {
            const AtlasManifest::Trim trim{Number(7), Number(8), Number(9), Number(10)};
            if (trim.x < 0 || trim.y < 0 || int64_t(trim.x) + r.width > trim.originalWidth ||
                int64_t(trim.y) + r.height > trim.originalHeight ||
                trim.originalWidth > AtlasManifest::kMaxSide || trim.originalHeight > AtlasManifest::kMaxSide)
                Fail("trim " + Join({trim.x, trim.y, trim.originalWidth, trim.originalHeight}) +
                     " does not contain " + std::to_string(r.width) + "x" + std::to_string(r.height));
            entry.trim = trim;
        }
        // The map stores the index the entry is about to get, so this has to come before the
        // push_back.
        m_manifest.byName.emplace(entry.name, m_manifest.entries.size());
        m_manifest.entries.push_back(std::move(entry));
    }

    // Joins the numbers with commas for a message, such as "0,0,16,16".
    static std::string Join(std::initializer_list<int32_t> values)
    {
        std::string out;
        for (const int32_t value : values)
            out += (out.empty() ? "" : ",") + std::to_string(value);
        return out;
    }

    AtlasManifest& m_manifest;
    std::vector<std::string_view> m_tokens;
    int32_t m_line = 0;
    bool m_sawHeader = false;
};

} // namespace

AtlasManifest AtlasManifest::Parse(std::string_view text)
{
    AtlasManifest manifest;
    ManifestReader reader(manifest);
    if (text.size() > kMaxFileSize)
        throw CheckReleaseError("atlases.map: file size exceeds limit " + std::to_string(kMaxFileSize));
    // A UTF-8 byte order mark would otherwise stick to the first token and fail the header check.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    int32_t number = 0;
    size_t start = 0;
    while (start < text.size()) {
        // The last line may lack a line break: find then gives npos, which is clamped to the
        // text's end. A closing line break adds no extra line.
        const size_t end = std::min(text.find('\n', start), text.size());
        reader.ReadLine(text.substr(start, end - start), ++number);
        start = end + 1;
    }
    reader.Finish(number);
    return manifest;
}

// Expects a name already normalised, as the map's keys are. The pointer is into entries, so it
// holds only while the manifest lives and that list is unchanged; null when the name is unknown.
const AtlasManifest::Entry* AtlasManifest::Find(const std::string& normalisedName) const
{
    const auto found = byName.find(normalisedName);
    return found == byName.end() ? nullptr : &entries[found->second];
}

} // namespace vek
