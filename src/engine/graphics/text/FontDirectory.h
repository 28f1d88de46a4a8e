#pragma once

#include <string>

namespace vek {

// The process-wide directory of font names to their ".fnt" bundle paths, filled from the font list and
// read by Font::Load on any thread.
void RegisterFontFile(const std::string& name, const std::string& path);
// The registered path, else "Fonts/<name>.fnt".
std::string GetFontFile(const std::string& name);
void ClearFontDirectory();

} // namespace vek
