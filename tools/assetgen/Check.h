#pragma once

#include <string>

namespace assetgen {

// Checks the bundle: every "texture <name>", "sprite <set> <name>" and "file <path>" line of the list
// resolves; repeat and mipmapped textures are stand-alone and power-of-two; every sprite set reads without
// an unknown element, attribute or image. Prints each problem; true when there is none.
bool CheckBundle(const std::string& requiredFile, const std::string& bundleFolder);

} // namespace assetgen
