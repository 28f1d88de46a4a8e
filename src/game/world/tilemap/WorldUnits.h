#pragma once

namespace vek {

// A tile is 120 by 60 pixels; y grows downwards.
constexpr int kTileWidth = 120;
constexpr int kTileHeight = 60;

// Box2D works in metres: one metre is one tile width, taken as this single-precision constant.
constexpr float kPixelsToMetres = 0.008333334f;

} // namespace vek
