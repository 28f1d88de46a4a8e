/*
 * Builds a map from names to shared fonts out of a list file, then answers lookups from that map
 * alone.
 */
#include "engine/graphics/FontRegistry.h"

#include "engine/foundation/FileHandler.h"
#include "engine/foundation/PathUtils.h"
#include "engine/graphics/Font.h"
#include "engine/runtime/AssetHandler.h"

#include <boost/algorithm/string/trim.hpp>

#include <vector>

namespace vek {

void FontRegistry::LoadFontList(const std::string& folder, AssetHandler& assets)
{
    std::vector<std::string> lines;
    FileHandler::ReadLines(JoinPath(folder, kListFile), lines, FileHandler::kBundle, false);
    for (std::string& line : lines) {
        // Trimming first turns blank lines into empty ones and lets an indented '#' still mark a
        // comment.
        boost::algorithm::trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        // The key is the trimmed line without the folder; a repeated line assigns the same entry
        // again.
        m_fonts[line] = assets.Get<Font>(const_string_ref(JoinPath(folder, line)));
    }
}

std::shared_ptr<Font> FontRegistry::Find(std::string_view name) const
{
    const auto found = m_fonts.find(std::string(name));
    return found == m_fonts.end() ? nullptr : found->second;
}

} // namespace vek
