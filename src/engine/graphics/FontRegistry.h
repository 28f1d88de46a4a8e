#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vek {

class AssetHandler;
class Font;

// The program's fonts by name, loaded once at start-up from the font list of a bundle folder. Main thread.
class FontRegistry
{
public:
    static constexpr const char* kListFile = "fonts.txt";

    // Loads through the asset cache every font named in the folder's list file, one name per line (blank
    // lines and lines starting with '#' skipped); the asset of a font is named folder + "/" + name. A
    // folder without a list loads nothing; a font that fails to load throws.
    void LoadFontList(const std::string& folder, AssetHandler& assets);

    // Null when no font of that name was loaded.
    std::shared_ptr<Font> Find(std::string_view name) const;

private:
    std::unordered_map<std::string, std::shared_ptr<Font>> m_fonts;
};

} // namespace vek
