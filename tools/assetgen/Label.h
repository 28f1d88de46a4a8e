#pragma once

#include "Canvas.h"

#include <string>

namespace assetgen {

// Draws the word centred in the canvas in DejaVu Sans Bold, white over what is there, sized to fit.
// False when the font cannot be opened.
bool DrawLabelText(Canvas& canvas, const std::string& word, const Rgba& boxColor);

} // namespace assetgen
