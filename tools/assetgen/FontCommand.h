#pragma once

#include <string>

namespace vek::assetgen {

// The folder of the distribution's DejaVu fonts.
constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";

// "assetgen font": bakes every font that "<bundle>/Fonts/fonts.txt" lists from the face and size its
// comment names ("DejaVu Sans Bold 36"), with the glyphs of every "<bundle>/Language/*.csv", into
// "<bundle>/Fonts", and copies the fonts' licence beside them. Fonts sharing a file are baked once.
// Throws std::runtime_error on a bad list, an unknown face or a FreeType failure.
void RunFontCommand(const std::string& bundleFolder, const std::string& fontFolder);

} // namespace vek::assetgen
