#pragma once

#include <string>

namespace assetgen {

// Packs the PNGs under artFolder into the bundle by the bundle's "Definitions/textures.xml": atlas pages
// "Atlases/<group>_<n>.png" with "Atlases/atlases.map", the stand-alone textures, and an "atlas.lst"
// beside every "spriteset.dat". Deterministic: by height, then name; 2-pixel gaps, 1-pixel extruded
// edges. False after printing the problem.
bool PackAtlases(const std::string& artFolder, const std::string& bundleFolder);

} // namespace assetgen
