#pragma once

#include "engine/graphics/text/FontLayout.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

class AssetHandler;
class Font;
class FontRegistry;

// One row of the credits: up to `columns` texts side by side, left to right.
struct CreditsRow
{
    int32_t columns = 1;
    std::vector<FontLayoutPtr> texts;
    // Scroll units from the first row's top.
    float top = 0.0f;
    float height = 0.0f;
};

// The credits file as rows of laid-out texts. A line starts with options, each "$", a letter, one
// separating character and a value up to the next space ("$a" alignment, "$c" columns, "$f" font, "$p"
// platform), read while at least four characters remain from the "$"; the rest is the line's text, with
// the text layout's markup. Lines before the first known font, and lines for another platform than "any",
// are left out. Any thread that may lay text out.
class CreditsLayout
{
public:
    static constexpr int32_t kMaxColumns = 8;
    // Units between a text and the edges of its cell.
    static constexpr float kCellMargin = 8.0f;
    static constexpr const char* kAnyPlatform = "any";

    // width and height: the scroll area's; fonts: null for none.
    CreditsLayout(AssetHandler& assets, const FontRegistry* fonts, float width, float height);

    // Each line's options, then its text, possibly empty, as one more text.
    void LoadCredits(const std::vector<std::string>& lines);
    // An unknown letter changes nothing; so does a column count that is no integer.
    void ParseOption(char letter, std::string_view value);
    // Joins the last row while it has room for the current column count, else starts a row; an empty text
    // still takes a line.
    void AddLine(const std::string& text);
    // Places every text in its cell with its own alignment.
    void AlignCells();

    // The menu drops rows from the front as they leave the screen.
    std::deque<CreditsRow>& GetRows() { return m_rows; }
    const std::deque<CreditsRow>& GetRows() const { return m_rows; }

private:
    // Where the line's text starts once its options are applied.
    size_t ApplyOptions(std::string_view line);
    // Of the cells of a row of that many columns, never below 1.
    float GetCellWidth(int32_t columns) const;
    void SetFont(std::string_view name);

    AssetHandler& m_assets;
    const FontRegistry* m_fonts;
    float m_width;
    float m_height;
    std::shared_ptr<Font> m_font;
    int m_alignment = 0;
    int32_t m_columns = 1;
    std::string m_platform = kAnyPlatform;
    std::deque<CreditsRow> m_rows;
    // Each unknown font is logged once.
    std::set<std::string, std::less<>> m_unknownFonts;
};

} // namespace vek
