#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vek {

class AssetHandler;
class Font;

// The program's fonts by registry name, loaded at start-up from the font list of a bundle folder. Main
// thread.
class FontRegistry
{
public:
    static constexpr const char* kListFile = "fonts.txt";

    // Reads "<folder>/fonts.txt", records each name's file in the font directory and loads the font
    // through the asset cache, line by line. Bad lines and a missing list are logged; a font whose file
    // is bad or missing throws AssetLoadError.
    void LoadFontList(const std::string& folder, AssetHandler& assets);

    // Null when no font of that name was loaded.
    std::shared_ptr<Font> FindFont(std::string_view name) const;
    // For a font that must exist: a check error when it does not.
    std::shared_ptr<Font> GetFont(std::string_view name) const;

private:
    std::unordered_map<std::string, std::shared_ptr<Font>> m_fonts;
};

} // namespace vek
