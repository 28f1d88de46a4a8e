/*
 * Turns marked-up text into a FontLayout of placed glyphs, their textures, the block size and the
 * scale. The public functions all end in LayoutAtScale, which creates a Layouter, calls Run and
 * then Finish. Run makes one entry per markup item, puts it at the pen, wraps on overflow and
 * finally cuts the lines that do not fit the height. Finish aligns the lines with each other and
 * the block with the box. Until then positions are in layout pixels, which are box pixels divided
 * by the scale.
 */
#include "engine/graphics/text/TextLayout.h"

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/definitions/TextItemDefinition.h"
#include "engine/graphics/text/Font.h"
#include "engine/graphics/text/IIndicator.h"
#include "engine/graphics/text/TextIndicatorFactory.h"
#include "engine/graphics/text/TextMarkup.h"
#include "engine/runtime/assets/AssetHandler.h"

#include <boost/format.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <set>
#include <utility>

namespace vek {

namespace {

constexpr const char* kCutText = "Could not display full string";

// A glyph entry while lines are built.
struct Entry
{
    FontLayoutGlyph glyph;
    // How far the pen moves, in layout pixels. An entry with 0, such as a colour tag, never causes
    // a wrap.
    float advance = 0.0f;
    // Stays 0 for tags and an unterminated '{', so no kerning is added in front of them.
    uint32_t code = 0;
    // A space or a tag's '}': where a line may break after it.
    bool breakAfter = false;
    bool newline = false;
    // Its bytes in the text.
    size_t begin = 0;
    size_t end = 0;
};

// A half-open range of m_entries. Each line starts where the one before it ends, and first equals
// last while a line is empty.
struct Line
{
    size_t first = 0;
    size_t last = 0; // one past
};

// Reads the whole text as one finite number, ignoring spaces around it. " 0.5 " gives 0.5, but
// "1.0x" fails because parsing stops before the x. The finite test is needed since from_chars
// accepts "inf" and "nan".
bool ParseFloat(std::string_view text, float& value)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && ptr == text.data() + text.size() && std::isfinite(value);
}

// "r, g, b, a" (alpha optional) as a packed premultiplied colour.
bool ParseMarkupColor(std::string_view argument, uint32_t& color)
{
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    size_t count = 0;
    // Channels start at 1, so "1, 0.5, 0" reads three values, stops for want of a comma and keeps
    // alpha at 1.
    while (count < 4) {
        const size_t comma = argument.find(',');
        if (!ParseFloat(argument.substr(0, comma), channels[count++]))
            return false;
        if (comma == std::string_view::npos)
            break;
        argument.remove_prefix(comma + 1);
    }
    if (count < 3 || argument.find(',') != std::string_view::npos)
        return false;
    // Written only on success: a bad colour tag leaves the running colour as it was.
    color = Color4::ToPackedPremultiplied(Color4(channels[0], channels[1], channels[2], channels[3]));
    return true;
}

// Logged once per (font, code point) for the whole run.
void LogMissingOnce(const std::string& fontName, uint32_t code, const std::string& message)
{
    // Layouts may run on several threads, so the shared set needs its own lock.
    static std::mutex mutex;
    static std::set<std::pair<std::string, uint32_t>> reported;
    std::lock_guard<std::mutex> lock(mutex);
    if (reported.emplace(fontName, code).second)
        LogHandler::Log(LogChannel::kAssets, LogHandler::kWarning, message);
}

class Layouter
{
public:
    Layouter(AssetHandler& assets, const Font& font, float scale, std::string* error)
        : m_assets(assets), m_font(font), m_scale(scale), m_error(error),
          m_lineHeight(static_cast<float>(font.GetLineHeight()))
    {
        // The font's pages go in first, so a glyph's page number is also its texture index. Images
        // are appended behind them.
        for (int32_t page = 0; page < font.GetPageCount(); ++page)
            m_textures.push_back(font.GetPage(page));
    }

    // wrapWidth: layout pixels, infinite for no wrapping.
    void Run(std::string_view text, float wrapWidth, float boxHeight, std::string* continuation)
    {
        m_wrapWidth = wrapWidth;
        m_lines.push_back({});
        // Entries must be made in text order, because a colour tag changes m_color for the entries
        // that follow.
        ForEachMarkupItem(text, [&](const MarkupItem& item) { Add(MakeEntry(item)); });
        CutToHeight(text, boxHeight, continuation);
    }

    // Moves the glyphs and textures out, so it can be called only once. Entries that draw nothing,
    // such as tags and line breaks, are passed on as well, which keeps one glyph per markup item
    // for effects that count them.
    FontLayoutPtr Finish(const fpRect& box, int alignment)
    {
        float width = 0.0f;
        std::vector<float> lineWidths;
        for (const Line& line : m_lines) {
            lineWidths.push_back(LineWidth(line));
            width = std::max(width, lineWidths.back());
        }
        std::vector<FontLayoutGlyph> glyphs;
        glyphs.reserve(m_entries.size());
        // Lines are aligned inside the widest one, and only sideways, as the block has no height.
        // The vertical place comes from the line index: at line height 20, the line with index 2
        // moves down by 40.
        const fpRect block(0.0f, 0.0f, width, 0.0f);
        for (size_t i = 0; i < m_lines.size(); ++i) {
            const float shift = block.Align(fpVector2(lineWidths[i], 0.0f), alignment).x;
            for (size_t e = m_lines[i].first; e < m_lines[i].last; ++e) {
                FontLayoutGlyph& glyph = m_entries[e].glyph;
                glyph.rect.x += shift;
                glyph.rect.y += static_cast<float>(i) * m_lineHeight;
                glyphs.push_back(std::move(glyph));
            }
        }
        const fpVector2 size(width, static_cast<float>(m_lines.size()) * m_lineHeight);
        FontLayoutPtr layout(new FontLayout(std::move(glyphs), std::move(m_textures), size, m_scale,
                                            m_font.GetLineHeight(), alignment, m_truncated));
        FontLayout::Align(*layout, box);
        return layout;
    }

    bool IsTruncated() const { return m_truncated; }

private:
    // Appends after a line break, so whatever the caller's string already holds is kept in front.
    void Report(const std::string& problem)
    {
        if (m_error == nullptr)
            return;
        if (!m_error->empty())
            *m_error += '\n';
        *m_error += problem;
    }

    Entry MakeEntry(const MarkupItem& item)
    {
        Entry entry;
        entry.begin = item.begin;
        entry.end = item.end;
        switch (item.kind) {
        case MarkupItem::kCode:
            MakeCharacter(item.code, entry);
            break;
        case MarkupItem::kTag:
            entry.breakAfter = true;
            MakeTag(item, entry);
            break;
        case MarkupItem::kUnterminated:
            Report("Unterminated markup tag");
            break;
        }
        return entry;
    }

    // Fills in one code point. A line break gets no glyph and no advance. A character the font
    // lacks is logged once per run but reported once per layout, and then still takes whatever
    // GetDrawnGlyph offers; if that is null, the entry stays with zero advance and draws nothing.
    void MakeCharacter(uint32_t code, Entry& entry)
    {
        entry.code = code;
        if (code == '\n') {
            entry.newline = true;
            return;
        }
        entry.breakAfter = code == ' ';
        if (m_font.FindGlyph(code) == nullptr && !m_missing.contains(code)) {
            m_missing.insert(code);
            const std::string problem =
                (boost::format("Missing character %1% %2%") % code % m_font.GetFontName()).str();
            LogMissingOnce(m_font.GetFontName(), code, problem);
            Report(problem);
        }
        const FontGlyphRecord* glyph = m_font.GetDrawnGlyph(code);
        if (glyph == nullptr)
            return;
        entry.advance = static_cast<float>(glyph->xadvance);
        // A glyph without area, as a space may be, only moves the pen.
        if (glyph->width > 0 && glyph->height > 0 && glyph->page < static_cast<int32_t>(m_textures.size())) {
            FontLayoutGlyph& out = entry.glyph;
            out.kind = FontLayoutGlyph::kCharacter;
            out.texture = static_cast<uint16_t>(glyph->page);
            out.color = m_color;
            // The rectangle is relative to the pen and the line's top for now; Place adds the pen
            // and Finish adds the line's shift and height.
            out.rect = fpRect(static_cast<float>(glyph->xoffset), static_cast<float>(glyph->yoffset),
                              static_cast<float>(glyph->width), static_cast<float>(glyph->height));
            out.texel = fpRect(static_cast<float>(glyph->x), static_cast<float>(glyph->y),
                               static_cast<float>(glyph->width), static_cast<float>(glyph->height));
        }
    }

    void MakeTag(const MarkupItem& item, Entry& entry)
    {
        if (item.name == "color") {
            if (item.argument == "reset")
                m_color = 0xFFFFFFFFu;
            else if (!ParseMarkupColor(item.argument, m_color))
                Report((boost::format("Bad markup colour '%1%'") % item.argument).str());
        } else if (item.name == "image") {
            MakeImage(std::string(item.argument), entry);
        } else if (item.name == "indicator") {
            MakeIndicator(std::string(item.argument), entry);
        } else {
            Report((boost::format("Unknown markup tag '%1%'") % item.name).str());
        }
    }

    // Places a texture inline. The name is first looked up as a text item, which can supply
    // another image name, a scale, a vertical offset and tinting; otherwise it is used as the
    // texture name itself, at full size and untinted.
    void MakeImage(const std::string& name, Entry& entry)
    {
        std::string image = name;
        float scale = 1.0f;
        float centerOffsetY = 0.0f;
        bool tinted = false;
        if (const auto item = TextItemDefinition::GetTable().Find(name)) {
            image = std::string(item->GetImage().view());
            scale = item->GetScale();
            centerOffsetY = static_cast<float>(item->GetCenterOffsetY());
            tinted = item->IsTintable();
        }
        Texture texture = m_assets.GetTexture(image);
        // Texture indices are 16 bits wide, so an image that would not get a valid index is
        // reported like a missing one.
        if (texture.IsEmpty() || m_textures.size() >= std::numeric_limits<uint16_t>::max()) {
            Report("Missing image " + name);
            return;
        }
        const float width = texture.region.width * scale;
        const float height = texture.region.height * scale;
        entry.advance = width;
        FontLayoutGlyph& out = entry.glyph;
        out.kind = FontLayoutGlyph::kImage;
        out.tinted = tinted;
        out.color = m_color;
        out.texture = static_cast<uint16_t>(m_textures.size());
        // Centred on the middle of the line: at line height 20, an image 30 high with no offset
        // gets y = 10 - 15 = -5. A tall image overhangs its line, as the line height does not
        // grow.
        out.rect = fpRect(0.0f, m_lineHeight * 0.5f + centerOffsetY - height * 0.5f, width, height);
        out.texel = fpRect(0.0f, 0.0f, texture.region.width, texture.region.height);
        m_textures.push_back(std::move(texture));
    }

    // Indicators work in final pixels, so the wanted height is scaled on the way in and the bounds
    // are unscaled on the way out. At line height 20 and scale 0.5 the factory is asked for 10,
    // and a glyph 12 wide takes 24 layout pixels. Without a factory, or when it returns null, the
    // entry stays empty and nothing is reported.
    void MakeIndicator(const std::string& action, Entry& entry)
    {
        const TextIndicatorFactory& factory = GetTextIndicatorFactory();
        if (!factory)
            return;
        std::shared_ptr<IIndicator> indicator =
            factory(action, static_cast<int32_t>(std::lround(m_lineHeight * m_scale)));
        if (!indicator)
            return;
        // The bounds follow the position, so the anchor is put at the origin before they are read.
        indicator->SetPosition(fpVector2());
        const fpRect bounds = indicator->GetGlyphBounds();
        const float width = bounds.width / m_scale;
        const float height = bounds.height / m_scale;
        entry.advance = width;
        FontLayoutGlyph& out = entry.glyph;
        out.kind = FontLayoutGlyph::kIndicator;
        out.color = m_color;
        out.rect = fpRect(0.0f, m_lineHeight * 0.5f - height * 0.5f, width, height);
        // No texture is read for an indicator; texel carries the offset from the box's top left
        // corner to the anchor, in unscaled pixels.
        out.texel = fpRect(-bounds.x, -bounds.y, 0.0f, 0.0f);
        out.indicator = std::move(indicator);
    }

    // Pen x after the last entry of the line, kerning with the entry before.
    float PenAfter(const Line& line) const
    {
        // rect.x includes the glyph's own offset, so that is taken off to get back the pen before
        // the advance is added.
        return line.last > line.first ? m_entries[line.last - 1].glyph.rect.x - m_offsets[line.last - 1] +
                                            m_entries[line.last - 1].advance
                                      : 0.0f;
    }

    // Puts an entry at the end of the last line, wrapping first when it would pass the wrap width.
    // An entry that comes first on its line is placed however wide it is, which is why a narrow
    // box cannot cause endless wrapping.
    void Add(Entry entry)
    {
        Line* line = &m_lines.back();
        float kerning = 0.0f;
        if (line->last > line->first && entry.code != 0)
            kerning = static_cast<float>(m_font.GetKerning(m_entries[line->last - 1].code, entry.code));
        float pen = PenAfter(*line) + kerning;
        if (!entry.newline && entry.advance > 0.0f && line->last > line->first &&
            pen + entry.advance > m_wrapWidth) {
            Wrap();
            // Wrap grows m_lines, which may move its elements, so the pointer is fetched again.
            // The pen and kerning are also new, since the entry may now follow a moved word or
            // start the line.
            line = &m_lines.back();
            pen = PenAfter(*line);
            if (line->last > line->first && entry.code != 0)
                pen += static_cast<float>(m_font.GetKerning(m_entries[line->last - 1].code, entry.code));
        }
        Place(entry, pen);
        line->last = m_entries.size();
        // The break itself belongs to the line it ends; the next line starts empty behind it.
        if (entry.newline)
            m_lines.push_back({m_entries.size(), m_entries.size()});
    }

    // glyph.rect.x is the pen plus the glyph's own offset; the offset is kept to move it later.
    void Place(Entry& entry, float pen)
    {
        const float offset = entry.glyph.rect.x;
        entry.glyph.rect.x = pen + offset;
        m_entries.push_back(std::move(entry));
        m_offsets.push_back(offset);
    }

    // Opens a new line and moves the unfinished word down to it. With "ab cd", every advance 10
    // and a wrap width of 45, the d would end at 50: the scan back finds the space, the first line
    // keeps three entries, and c restarts at pen 0 with d to follow at 10. When no break is found,
    // or the language does not break at spaces, nothing moves and the line ends before the
    // overflowing entry.
    void Wrap()
    {
        Line& line = m_lines.back();
        size_t start = line.last;
        const LocalizationHandler* localization = LocalizationHandler::Instance();
        if (localization == nullptr || localization->BreaksAtSpaces()) {
            for (size_t e = line.last; e > line.first; --e) {
                if (m_entries[e - 1].breakAfter) {
                    start = e;
                    break;
                }
            }
        }
        // The old end is saved and the line shortened before push_back, which may invalidate the
        // reference.
        const size_t oldLast = line.last;
        line.last = start;
        m_lines.push_back({start, start});
        Line& next = m_lines.back();
        for (size_t e = start; e < oldLast; ++e) {
            Entry& moved = m_entries[e];
            // Each pen is worked out again from the entries already on the new line; the first
            // gets no kerning.
            float pen = PenAfter(next);
            if (next.last > next.first && moved.code != 0)
                pen += static_cast<float>(m_font.GetKerning(m_entries[e - 1].code, moved.code));
            moved.glyph.rect.x = pen + m_offsets[e];
            next.last = e + 1;
        }
    }

    // The width that counts for alignment, leaving out trailing spaces. With advances of 10 and a
    // space of 5, "ab " is 20 wide, while in "a b" the space counts through the pen of the b,
    // giving 25.
    float LineWidth(const Line& line) const
    {
        float width = 0.0f;
        for (size_t e = line.first; e < line.last; ++e) {
            const Entry& entry = m_entries[e];
            if (entry.code != ' ' && !entry.newline)
                width = std::max(width, entry.glyph.rect.x - m_offsets[e] + entry.advance);
        }
        return width;
    }

    // Keeps the lines that fit the height and at least one. Without a continuation the rest is
    // dropped and reported; with one, the last kept line is shortened until the marker fits, the
    // remaining text is handed back and the marker is laid out like ordinary text.
    void CutToHeight(std::string_view text, float boxHeight, std::string* continuation)
    {
        size_t fitting = m_lines.size();
        if (m_lineHeight > 0.0f) {
            // An unbounded box holds more lines than a count can: compare before converting.
            const float lines = std::floor(boxHeight / m_lineHeight + 1e-4f);
            if (lines < static_cast<float>(m_lines.size()))
                fitting = static_cast<size_t>(std::max(lines, 1.0f));
        }
        // A final break with nothing after it cuts nothing.
        if (m_lines.size() > 1 && m_lines.back().first == m_lines.back().last)
            m_lines.pop_back();
        if (m_lines.size() <= fitting) {
            if (continuation != nullptr)
                continuation->clear();
            return;
        }
        m_truncated = true;
        m_lines.resize(fitting);
        Line& last = m_lines.back();
        size_t cut = m_entries[last.last].begin;
        if (continuation == nullptr) {
            Report(kCutText);
            m_entries.resize(last.last);
            return;
        }
        // Room for the marker at the end of the last kept line.
        const std::string marker = *continuation;
        const float markerWidth = m_font.MeasureTextWidth(marker);
        // With a wrap width of 100, a marker of 15 and entries of 10, a pen at 100 drops to 80
        // before the marker fits. A closing line break is removed too, so that the marker stays on
        // this line; cut moves back each time, so removed entries go into the continuation.
        while (last.last > last.first &&
               (PenAfter(last) + markerWidth > m_wrapWidth || m_entries[last.last - 1].newline)) {
            --last.last;
            cut = m_entries[last.last].begin;
        }
        // Both lists are shortened together before the marker is added, because Add and Place
        // append to them and take the line's end from their size.
        m_entries.resize(last.last);
        m_offsets.resize(last.last);
        *continuation = std::string(text.substr(cut));
        ForEachMarkupItem(marker, [&](const MarkupItem& item) { Add(MakeEntry(item)); });
    }

    AssetHandler& m_assets;
    const Font& m_font;
    float m_scale;
    std::string* m_error;
    float m_lineHeight;
    float m_wrapWidth = 0.0f;
    uint32_t m_color = 0xFFFFFFFFu;
    bool m_truncated = false;
    std::vector<Texture> m_textures;
    std::vector<Entry> m_entries;
    // m_offsets[e] is the glyph's own x offset for m_entries[e], kept so that a wrap can compute
    // rect.x anew.
    std::vector<float> m_offsets;
    std::vector<Line> m_lines;
    // Code points already reported by this layout.
    std::set<uint32_t> m_missing;
};

// The scale is used as a divisor, so zero, negative and non-finite values become 1.
float ValidScale(float scale)
{
    return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

FontLayoutPtr LayoutAtScale(AssetHandler& assets, const Font& font, const std::string& text,
                            const fpRect& box, int alignment, bool wrap, std::string* continuation,
                            std::string* error, float scale)
{
    scale = ValidScale(scale);
    Layouter layouter(assets, font, scale, error);
    const float infinite = std::numeric_limits<float>::infinity();
    // A smaller scale gives more room: a box 200 wide at scale 0.5 wraps at 400 layout pixels.
    // Without wrapping the height is unbounded too, so nothing is cut.
    layouter.Run(text, wrap ? box.width / scale : infinite, wrap ? box.height / scale : infinite,
                 continuation);
    return layouter.Finish(box, alignment);
}

} // namespace

FontLayoutPtr LayoutText(AssetHandler& assets, const Font& font, const std::string& text, const fpRect& box,
                         int alignment, int, std::string* continuation, std::string* error)
{
    return LayoutAtScale(assets, font, text, box, alignment, true, continuation, error, 1.0f);
}

FontLayoutPtr LayoutTextClipped(AssetHandler& assets, const Font& font, const std::string& text,
                                const fpRect& box, int alignment, int option)
{
    return LayoutText(assets, font, text, box, alignment, option);
}

FontLayoutPtr LayoutTextLine(AssetHandler& assets, const Font& font, const std::string& text,
                             const fpRect& box, int alignment)
{
    return LayoutAtScale(assets, font, text, box, alignment, false, nullptr, nullptr, 1.0f);
}

// With two attempts from 1 to 0.5 the scales tried are 1, 0.75 and 0.5. The last layout made is
// returned even if it is still cut.
FontLayoutPtr LayoutTextShrinkToFit(int attempts, AssetHandler& assets, const Font& font,
                                    const std::string& text, const fpRect& box, int alignment, int,
                                    std::string* continuation, float baseScale, float minimumScale,
                                    std::string* error)
{
    attempts = std::max(attempts, 0);
    const std::string marker = continuation != nullptr ? *continuation : std::string();
    FontLayoutPtr layout;
    for (int i = 0; i <= attempts; ++i) {
        // The lower bound of 1 avoids 0 / 0 when attempts is 0, which leaves a single try at
        // baseScale.
        const float scale = baseScale + (minimumScale - baseScale) * static_cast<float>(i) /
                                            static_cast<float>(std::max(attempts, 1));
        // Each try overwrites the marker with the leftover text or empties it, so it is put back
        // first.
        if (continuation != nullptr)
            *continuation = marker;
        // Problems are collected per try, so the caller sees only those of the layout returned.
        std::string attemptError;
        layout = LayoutAtScale(assets, font, text, box, alignment, true, continuation,
                               error != nullptr ? &attemptError : nullptr, scale);
        if (error != nullptr)
            *error = std::move(attemptError);
        if (!layout->IsTruncated())
            break;
    }
    return layout;
}

} // namespace vek
