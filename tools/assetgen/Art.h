#pragma once

#include <string>

namespace assetgen {

// Draws the placeholder PNGs of a recipe file into outFolder; one recipe a line:
//   <texture name> <kind> <width> <height> <#RRGGBBAA> [<parameter>]
// Returns false after printing "<file>:<line>: <problem>" for a bad recipe.
bool DrawArt(const std::string& recipeFile, const std::string& outFolder);

} // namespace assetgen
