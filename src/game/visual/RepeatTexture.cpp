/*
 * Warns when a texture meant to repeat covers only part of its physical texture, naming the user
 * passed in.
 */
#include "game/visual/RepeatTexture.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/textures/Texture.h"

#include <boost/format.hpp>

#include <string>
#include <unordered_set>

namespace vek {

void ReportAtlasedRepeatTexture(const Texture& texture, std::string_view user)
{
    if (!texture.physical)
        return;
    const fpRect& region = texture.region;
    const bool whole = region.x == 0.0f && region.y == 0.0f &&
                       region.width == static_cast<float>(texture.physical->width) &&
                       region.height == static_cast<float>(texture.physical->height);
    // Kept for the life of the process and keyed by name alone, so a second user of the same
    // texture logs nothing; a whole texture is not recorded, because the test below stops at it
    // first.
    static std::unordered_set<std::string> reported;
    if (whole || !reported.insert(std::string(texture.name.view())).second)
        return;
    LogHandler::Log(
        LogChannel::kAssets, LogHandler::kWarning,
        (boost::format("%1%: the texture '%2%' is packed into an atlas, so it does not repeat; give "
                       "it a stand-alone rule with the repeat wrap") %
         user % texture.name.view())
            .str());
}

} // namespace vek
