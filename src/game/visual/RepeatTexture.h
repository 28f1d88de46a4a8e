#pragma once

#include <string_view>

namespace vek {

struct Texture;

// Trails and rope parts repeat their texture from u 0 and run v past its region, which only a stand-alone
// texture with the repeat wrap allows. Logs, once per texture name, one that an atlas holds. Main thread.
void ReportAtlasedRepeatTexture(const Texture& texture, std::string_view user);

} // namespace vek
