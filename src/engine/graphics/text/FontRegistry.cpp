/*
 * Fills the name-to-font map from a bundle folder's font list and answers lookups from it.
 * LoadFontList parses the list, logs its bad lines and fetches a font for each good one; FindFont
 * reads the map, and GetFont adds a check on top.
 */
#include "engine/graphics/text/FontRegistry.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/files/PathUtils.h"
#include "engine/graphics/text/Font.h"
#include "engine/graphics/text/FontDirectory.h"
#include "engine/graphics/text/FontList.h"
#include "engine/runtime/assets/AssetHandler.h"

#include <vector>

namespace vek {

void FontRegistry::LoadFontList(const std::string& folder, AssetHandler& assets)
{
    const std::string path = JoinPath(folder, kListFile);
    std::string text;
    if (FileHandler::ReadFileToString(path, text, FileHandler::kBundle) == 0) {
        LogHandler::Log(LogChannel::kAssets, LogHandler::kWarning, path + " missing: no fonts");
        return;
    }
    std::vector<std::string> errors;
    const std::vector<FontListEntry> entries = ParseFontList(kListFile, text, errors);
    for (const std::string& error : errors)
        LogHandler::Log(LogChannel::kAssets, LogHandler::kError, error);
    for (const FontListEntry& entry : entries) {
        // The file goes in first, because the asset cache is asked by name alone.
        RegisterFontFile(entry.name, JoinPath(folder, entry.file));
        // A name already in the map gets the new font. If Get throws, the fonts of earlier lines
        // stay.
        m_fonts[entry.name] = assets.Get<Font>(const_string_ref(entry.name));
    }
}

std::shared_ptr<Font> FontRegistry::FindFont(std::string_view name) const
{
    const auto found = m_fonts.find(std::string(name));
    return found == m_fonts.end() ? nullptr : found->second;
}

std::shared_ptr<Font> FontRegistry::GetFont(std::string_view name) const
{
    std::shared_ptr<Font> font = FindFont(name);
    VEK_CHECK(font != nullptr, "Font '" + std::string(name) + "' is not loaded");
    return font;
}

} // namespace vek
