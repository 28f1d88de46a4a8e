/*
 * Parses the text of a .fnt file into checked FontFileData, or throws at the first bad line. Run
 * cuts the text into lines, SplitLine breaks each into a tag and its pairs, and ReadLine picks the
 * reader by tag. The common line must precede page and char lines, because it supplies the page
 * count and size they are checked against. Kerning lines are queued instead, and Finish resolves
 * them along with the other checks that need the whole file. The current line number is shared by
 * the readers and ends up in each error.
 */
#include "engine/graphics/text/FontFile.h"

#include "engine/runtime/assets/AssetLoadError.h"

#include <boost/format.hpp>

#include <charconv>
#include <optional>

namespace vek {

namespace {

// Both views point into the text being parsed, so they are valid only while that text lives.
struct Pair
{
    std::string_view key;
    std::string_view value;
};

// A tag and its key=value pairs; a quoted value runs to the next '"'.
struct Line
{
    std::string_view tag;
    std::vector<Pair> pairs;

    // When a key is repeated on a line, its first value wins.
    std::optional<std::string_view> Find(std::string_view key) const
    {
        for (const Pair& pair : pairs) {
            if (pair.key == key)
                return pair.value;
        }
        return std::nullopt;
    }
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits, for example, 'char id=65 x=3' into the tag "char" and the pairs id/65 and x/3. A word
// without '=' becomes a key with an empty value, and a blank line gives an empty tag, which
// ReadLine ignores.
Line SplitLine(std::string_view text)
{
    Line line;
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
    };
    // Reads from i up to a blank, the end or a character that stop accepts, and leaves i on that
    // character.
    auto word = [&](auto stop) {
        const size_t start = i;
        while (i < text.size() && !IsBlank(text[i]) && !stop(text[i]))
            ++i;
        return text.substr(start, i - start);
    };
    skipBlanks();
    line.tag = word([](char) { return false; });
    // Every pass consumes at least one character, even for a stray '=', so the loop ends.
    for (skipBlanks(); i < text.size(); skipBlanks()) {
        Pair pair;
        pair.key = word([](char c) { return c == '='; });
        if (i < text.size() && text[i] == '=') {
            ++i;
            // Quotes let a value hold blanks or '='. Without a closing quote the value takes the
            // rest of the line.
            if (i < text.size() && text[i] == '"') {
                const size_t close = text.find('"', i + 1);
                const size_t end = close == std::string_view::npos ? text.size() : close;
                pair.value = text.substr(i + 1, end - i - 1);
                i = close == std::string_view::npos ? text.size() : close + 1;
            } else {
                pair.value = word([](char) { return false; });
            }
        }
        line.pairs.push_back(pair);
    }
    return line;
}

class Parser
{
public:
    Parser(const std::string& fileName, std::string_view text) : m_fileName(fileName), m_text(text) {}

    FontFileData Run()
    {
        // A UTF-8 byte order mark would otherwise stick to the first tag and keep it from being
        // recognised.
        if (m_text.starts_with("\xEF\xBB\xBF"))
            m_text.remove_prefix(3);
        size_t start = 0;
        while (start < m_text.size()) {
            size_t end = m_text.find('\n', start);
            if (end == std::string_view::npos)
                end = m_text.size();
            // Lines count from 1, which leaves 0 free to mean "not declared" in pageLines.
            ++m_line;
            ReadLine(SplitLine(m_text.substr(start, end - start)));
            start = end + 1;
        }
        Finish();
        // Moves the result out, so a Parser can run only once.
        return std::move(m_data);
    }

private:
    [[noreturn]] void Fail(const std::string& problem) const
    {
        throw AssetLoadError((boost::format("%1%:%2%: %3%") % m_fileName % m_line % problem).str());
    }

    // The fallback covers only a missing key. A key that is present must hold a complete int32
    // number: an empty value, "12px" and an overflowing number all fail.
    int32_t Int(const Line& line, std::string_view key, int32_t fallback = 0) const
    {
        const std::optional<std::string_view> value = line.Find(key);
        if (!value)
            return fallback;
        int32_t result = 0;
        const char* end = value->data() + value->size();
        // from_chars does not accept a leading '+', so it is stepped over here.
        const auto [ptr, error] =
            std::from_chars(value->data() + (value->starts_with('+') ? 1 : 0), end, result);
        if (value->empty() || error != std::errc() || ptr != end)
            Fail((boost::format("bad value '%1%' for %2%") % *value % key).str());
        return result;
    }

    void CheckRange(std::string_view what, int32_t value, int32_t low, int32_t high) const
    {
        if (value < low || value > high)
            Fail((boost::format("%1% %2% not in %3%..%4%") % what % value % low % high).str());
    }

    // Tests only the declared count, and a missing one reads as 0. ReadChar and ReadKerning limit
    // the number of real entries themselves.
    void CheckCount(const Line& line, std::string_view what, int32_t limit) const
    {
        if (Int(line, "count") > limit)
            Fail((boost::format("%1% exceeds limit %2%") % what % limit).str());
    }

    void RequireCommon(std::string_view tag) const
    {
        if (!m_haveCommon)
            Fail((boost::format("%1% before common line") % tag).str());
    }

    // Lines with other tags are skipped without an error.
    void ReadLine(const Line& line)
    {
        if (line.tag == "common")
            ReadCommon(line);
        else if (line.tag == "page")
            ReadPage(line);
        else if (line.tag == "chars")
            CheckCount(line, "chars", kFontMaxChars);
        else if (line.tag == "char")
            ReadChar(line);
        else if (line.tag == "kernings")
            CheckCount(line, "kerning pairs", kFontMaxKernings);
        else if (line.tag == "kerning")
            ReadKerning(line);
    }

    void ReadCommon(const Line& line)
    {
        if (m_haveCommon)
            Fail("duplicate common line");
        m_haveCommon = true;
        m_data.lineHeight = Int(line, "lineHeight");
        m_data.base = Int(line, "base");
        m_data.scaleW = Int(line, "scaleW");
        m_data.scaleH = Int(line, "scaleH");
        const int32_t pages = Int(line, "pages");
        // The lower bound of 1 on the page size and the page limit below hold before the vectors
        // are sized, so a file cannot request a huge allocation.
        CheckRange("lineHeight", m_data.lineHeight, 1, kFontMaxLineHeight);
        CheckRange("scaleW", m_data.scaleW, 1, kFontMaxPageSize);
        CheckRange("scaleH", m_data.scaleH, 1, kFontMaxPageSize);
        if (pages <= 0)
            Fail((boost::format("pages=%1%") % pages).str());
        if (pages > kFontMaxPages)
            Fail((boost::format("pages exceeds limit %1%") % kFontMaxPages).str());
        m_data.pageFiles.resize(static_cast<size_t>(pages));
        m_data.pageLines.resize(static_cast<size_t>(pages), 0);
    }

    void ReadPage(const Line& line)
    {
        RequireCommon("page");
        // A missing id reads as -1 and so fails the range check instead of passing as page 0.
        const int32_t id = Int(line, "id", -1);
        const int32_t pages = static_cast<int32_t>(m_data.pageFiles.size());
        if (id < 0)
            Fail((boost::format("page id %1% < 0") % id).str());
        if (id >= pages)
            Fail((boost::format("page id %1% >= pages") % id).str());
        // A nonzero line number marks a page already declared; Finish uses the same mark to find
        // pages that never were.
        if (m_data.pageLines[static_cast<size_t>(id)] != 0)
            Fail((boost::format("page id %1% declared twice") % id).str());
        const std::string file(line.Find("file").value_or(""));
        // A page lies next to its .fnt: a path would reach other folders.
        if (file.empty() || file.find_first_of("/\\") != std::string::npos || file.front() == '.')
            Fail((boost::format("bad page file '%1%'") % file).str());
        m_data.pageFiles[static_cast<size_t>(id)] = file;
        m_data.pageLines[static_cast<size_t>(id)] = m_line;
    }

    void ReadChar(const Line& line)
    {
        RequireCommon("char");
        const int32_t id = Int(line, "id", -1);
        if (id < 0 || static_cast<uint32_t>(id) > kMaxCodePoint)
            Fail((boost::format("char id %1% not in 0..%2%") % id % kMaxCodePoint).str());
        FontGlyphRecord glyph;
        glyph.x = Int(line, "x");
        glyph.y = Int(line, "y");
        glyph.width = Int(line, "width");
        glyph.height = Int(line, "height");
        glyph.xoffset = Int(line, "xoffset");
        glyph.yoffset = Int(line, "yoffset");
        glyph.xadvance = Int(line, "xadvance");
        glyph.page = Int(line, "page");
        if (glyph.page < 0 || glyph.page >= static_cast<int32_t>(m_data.pageFiles.size()))
            Fail((boost::format("char %1% page %2% not in 0..%3%") % id % glyph.page %
                  (m_data.pageFiles.size() - 1))
                     .str());
        // Compares the width with the space left instead of adding x and width, which could
        // overflow. On a page 256 wide, a glyph at x 250 may be 6 wide but not 7. The sign tests
        // come first, so the subtraction starts from a nonnegative x.
        const bool inside = glyph.x >= 0 && glyph.y >= 0 && glyph.width >= 0 && glyph.height >= 0 &&
                            glyph.width <= m_data.scaleW - glyph.x && glyph.height <= m_data.scaleH - glyph.y;
        if (!inside)
            Fail((boost::format("char %1% rect %2%,%3%,%4%,%5% outside page %6%x%7%") % id % glyph.x %
                  glyph.y % glyph.width % glyph.height % m_data.scaleW % m_data.scaleH)
                     .str());
        if (static_cast<int32_t>(m_data.glyphs.size()) >= kFontMaxChars)
            Fail((boost::format("chars exceeds limit %1%") % kFontMaxChars).str());
        // emplace leaves an existing entry untouched and reports false, which is how a repeated id
        // is noticed.
        if (!m_data.glyphs.emplace(static_cast<uint32_t>(id), glyph).second)
            Fail((boost::format("duplicate char %1%") % id).str());
    }

    // Only queues the pair with its line number; missing ids become -1 and are rejected in Finish.
    // No common line is needed yet.
    void ReadKerning(const Line& line)
    {
        const int32_t first = Int(line, "first", -1);
        const int32_t second = Int(line, "second", -1);
        const int32_t amount = Int(line, "amount");
        if (static_cast<int32_t>(m_pendingKernings.size()) >= kFontMaxKernings)
            Fail((boost::format("kerning pairs exceeds limit %1%") % kFontMaxKernings).str());
        m_pendingKernings.push_back({first, second, amount, m_line});
    }

    void Finish()
    {
        if (!m_haveCommon)
            Fail("missing common line");
        // These checks run after the last line, so their errors carry the number of that line.
        for (size_t id = 0; id < m_data.pageLines.size(); ++id) {
            if (m_data.pageLines[id] == 0)
                Fail((boost::format("page id %1% missing") % id).str());
        }
        if (m_data.glyphs.empty())
            Fail("no char lines");
        // Kernings may come before the chars they name, so they are checked once all chars are known.
        for (const PendingKerning& kerning : m_pendingKernings) {
            // Sets the line back to where the pair was read, so that Fail names it and not the end
            // of the file.
            m_line = kerning.line;
            if (kerning.first < 0 || kerning.second < 0 ||
                !m_data.glyphs.contains(static_cast<uint32_t>(kerning.first)) ||
                !m_data.glyphs.contains(static_cast<uint32_t>(kerning.second)))
                Fail(
                    (boost::format("kerning %1%,%2% names no glyph") % kerning.first % kerning.second).str());
            // The order of the two codes matters, since the first fills the key's upper 32 bits. A
            // repeated pair is allowed, and the later amount wins.
            m_data.kernings[KerningKey(static_cast<uint32_t>(kerning.first),
                                       static_cast<uint32_t>(kerning.second))] = kerning.amount;
        }
    }

    struct PendingKerning
    {
        int32_t first;
        int32_t second;
        int32_t amount;
        int32_t line;
    };

    // Held by reference, so the file name must outlive the parser; ParseFontFile's temporary
    // Parser meets this.
    const std::string& m_fileName;
    std::string_view m_text;
    int32_t m_line = 0;
    bool m_haveCommon = false;
    FontFileData m_data;
    std::vector<PendingKerning> m_pendingKernings;
};

} // namespace

FontFileData ParseFontFile(const std::string& fileName, std::string_view text)
{
    return Parser(fileName, text).Run();
}

} // namespace vek
