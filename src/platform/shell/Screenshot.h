#pragma once

#include "engine/foundation/math/iVector2.h"

#include <string>

namespace vek {

// Reads the bound framebuffer (size in pixels) and writes it as an RGBA PNG, top row first. Throws
// PlatformError when the file cannot be written. Main thread, with the GL context current.
void WriteFramebufferPng(const iVector2& size, const std::string& path);

} // namespace vek
