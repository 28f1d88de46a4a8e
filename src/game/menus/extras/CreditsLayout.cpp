/*
 * Turns the credits' lines into rows in one forward pass. Options change members that stay in
 * force for the lines after them, and AddLine lays each text out under the current ones.
 * AlignCells has to run after the last line, as a row's height can grow with each text that joins
 * it.
 */
#include "game/menus/extras/CreditsLayout.h"

#include "engine/foundation/math/CompassDirection.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/text/Font.h"
#include "engine/graphics/text/FontRegistry.h"
#include "engine/graphics/text/TextLayout.h"

#include <algorithm>
#include <charconv>

namespace vek {
namespace {

// "$", the letter, the separator and at least one character of value.
constexpr size_t kShortestOption = 4;

} // namespace

CreditsLayout::CreditsLayout(AssetHandler& assets, const FontRegistry* fonts, float width, float height)
    : m_assets(assets), m_fonts(fonts), m_width(width), m_height(height)
{
}

void CreditsLayout::LoadCredits(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        const size_t text = ApplyOptions(line);
        // A line of options alone gives text == line.size(), for which substr returns an empty
        // string, so it still adds an empty text.
        AddLine(line.substr(text));
    }
}

size_t CreditsLayout::ApplyOptions(std::string_view line)
{
    size_t at = 0;
    // For "$c=3 $p=any Name" the first value starts at 3 and its space is at 4, so the next option
    // starts at 5; its value starts at 8, and the text "Name" at 12.
    while (line.size() - at >= kShortestOption && line[at] == '$') {
        const size_t value = at + 3;
        const size_t space = line.find(' ', value);
        const size_t end = space == std::string_view::npos ? line.size() : space;
        ParseOption(line[at + 1], line.substr(value, end - value));
        at = space == std::string_view::npos ? line.size() : space + 1;
    }
    return at;
}

void CreditsLayout::ParseOption(char letter, std::string_view value)
{
    switch (letter) {
    case 'a':
        m_alignment = ParseCompassDirection(value);
        break;
    case 'c': {
        int64_t count = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
        // The whole value must be a number: "3x" or an overflowing one leaves the count alone,
        // while 0 becomes 1 and 20 becomes 8. Never being 0, the count can be divided by.
        if (error == std::errc() && end == value.data() + value.size())
            m_columns = static_cast<int32_t>(std::clamp<int64_t>(count, 1, kMaxColumns));
        break;
    }
    case 'f':
        SetFont(value);
        break;
    case 'p':
        m_platform = value;
        break;
    default:
        break;
    }
}

void CreditsLayout::SetFont(std::string_view name)
{
    // An unknown name clears the font, so lines are dropped until a known one is set.
    m_font = m_fonts ? m_fonts->FindFont(name) : nullptr;
    if (m_font || !m_unknownFonts.insert(std::string(name)).second)
        return;
    LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning,
                    "Credits: no font '" + std::string(name) + "'; the lines in it are left out");
}

float CreditsLayout::GetCellWidth(int32_t columns) const
{
    // The margin comes off both sides: a width of 400 in 2 columns gives 200 - 16 = 184.
    return std::max(m_width / static_cast<float>(columns) - 2.0f * kCellMargin, 1.0f);
}

void CreditsLayout::AddLine(const std::string& text)
{
    // The line's options are already applied here, so even a line left out affects those after it.
    if (!m_font || m_platform != kAnyPlatform)
        return;
    FontLayoutPtr laidOut = LayoutText(
        m_assets, *m_font, text, fpRect(0.0f, 0.0f, GetCellWidth(m_columns), 2.0f * m_height), m_alignment);
    const float height = laidOut->GetHeight();
    if (!m_rows.empty()) {
        CreditsRow& last = m_rows.back();
        // A changed column count starts a new row even when the last one has room.
        if (static_cast<int32_t>(last.texts.size()) < last.columns && last.columns == m_columns) {
            last.texts.push_back(std::move(laidOut));
            last.height = std::max(last.height, height);
            return;
        }
    }
    CreditsRow row;
    row.columns = m_columns;
    row.texts.push_back(std::move(laidOut));
    row.height = std::max(height, static_cast<float>(m_font->GetLineHeight()));
    // The last row takes no more texts once another follows it, so its height is final here.
    row.top = m_rows.empty() ? 0.0f : m_rows.back().top + m_rows.back().height;
    m_rows.push_back(std::move(row));
}

void CreditsLayout::AlignCells()
{
    for (CreditsRow& row : m_rows) {
        // Cells are spaced by the full column width: at width 400 with 2 columns, the second
        // text's cell runs from 208 to 392.
        const float pitch = m_width / static_cast<float>(row.columns);
        for (size_t i = 0; i < row.texts.size(); ++i)
            FontLayout::Align(*row.texts[i], fpRect(static_cast<float>(i) * pitch + kCellMargin, row.top,
                                                    GetCellWidth(row.columns), row.height));
    }
}

} // namespace vek
