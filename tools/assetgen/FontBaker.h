#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace vek::assetgen {

// What one ".fnt" file and its pages are baked from.
struct FontBakeRequest
{
    // A TrueType file of the file system.
    std::string sourceFile;
    // Pixels per em, in virtual pixels.
    int32_t pixelSize = 0;
    // The folder of the ".fnt" and its pages; "<stem>.fnt" and "<stem>_<n>.png" are written.
    std::string outputFolder;
    std::string stem;
    std::set<uint32_t> codePoints;
};

// Printable ASCII, Latin-1, Latin Extended-A and U+FFFD.
std::set<uint32_t> BaseGlyphSet();
// Adds every printable code point of UTF-8 text.
void AddCodePoints(std::string_view text, std::set<uint32_t>& codePoints);

// Renders the code points the face has, hinted and anti-aliased, white with alpha coverage, on pages of
// 512 x 512 that grow to 1024 x 1024 when one page does not hold them. Throws std::runtime_error.
void BakeFont(const FontBakeRequest& request);

} // namespace vek::assetgen
