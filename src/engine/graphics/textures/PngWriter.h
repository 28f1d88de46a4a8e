#pragma once

#include "engine/graphics/textures/RgbaImage.h"

#include <string>

namespace vek {

// Writes the image as an 8-bit RGBA PNG at a path of the file system; false (and a log line) on failure.
bool WritePng(const std::string& path, const RgbaImage& image);

} // namespace vek
