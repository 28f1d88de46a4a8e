#pragma once

namespace vek {

// Simplex noise over the permutation table of improved Perlin noise: values in about [-1, 1], 0 at whole
// numbers in 1D. Allocation-free and thread-safe.
float SimplexNoise1(float x);
float SimplexNoise3(float x, float y, float z);

// The same, mapped to [0, 1].
float SimplexNoise1Normalized(float x);
float SimplexNoise3Normalized(float x, float y, float z);

// Octaves of normalized 1D noise, frequency doubling and amplitude scaled by `persistence` per octave,
// divided by the summed amplitudes. Needs at least one octave.
float FractalNoise1(int octaves, float x, float persistence);

} // namespace vek
