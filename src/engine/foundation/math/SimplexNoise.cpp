/*
 * Computes repeatable gradient noise in one and three dimensions from a fixed permutation table,
 * with no state beyond constants. Each evaluation finds the lattice cell holding the point, hashes
 * the corners around it through the table, and adds a gradient contribution per corner that fades
 * with distance. The normalized forms remap that sum, and FractalNoise1 blends several of them at
 * doubling frequencies.
 */
#include "engine/foundation/math/SimplexNoise.h"

#include "engine/foundation/settings/CheckReleaseError.h"

#include <array>
#include <cstdint>

namespace vek {

namespace {

constexpr std::array<uint8_t, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The table twice in a row, so sums of two reduced coordinates index it directly.
constexpr std::array<uint8_t, 512> kPerm = [] {
    std::array<uint8_t, 512> table{};
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = kPermutation[i & 255];
    return table;
}();

// 0 and the negative whole numbers fall into the cell below.
int LatticeCell(float v)
{
    // The cast rounds towards zero, so v = -2.5 gives -2 and then -3. At v = 0 the cell is -1 and
    // the offset 1, where the 1D falloff of the lower corner is 0, so the noise stays continuous
    // there.
    return v > 0.0f ? static_cast<int>(v) : static_cast<int>(v) - 1;
}

float Gradient1(int hash, float x)
{
    // The low three bits give a slope of 1 to 8 and bit 3 its sign: hash 11 has 3 in the low bits,
    // so the slope is 4, then -4.
    float gradient = 1.0f + static_cast<float>(hash & 7);
    if (hash & 8)
        gradient = -gradient;
    return gradient * x;
}

float Gradient3(int hash, float x, float y, float z)
{
    // Four hash bits choose two axes and their signs; codes 12 to 15 repeat four of the twelve
    // directions. Hash 9 gives -y + z, as does 13.
    const int h = hash & 15;
    const float u = h < 8 ? x : y;
    const float v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}

float Corner3(int hash, float x, float y, float z)
{
    float t = 0.6f - x * x - y * y - z * z;
    // Must come before the squaring, which would turn a negative falloff positive and let far
    // corners contribute.
    if (t < 0.0f)
        return 0.0f;
    t *= t;
    return t * t * Gradient3(hash, x, y, z);
}

} // namespace

float SimplexNoise1(float x)
{
    const int i0 = LatticeCell(x);
    const int i1 = i0 + 1;
    const float x0 = x - static_cast<float>(i0);
    const float x1 = x0 - 1.0f;

    // No cut-off is needed as in Corner3: the point lies within one unit of both corners, so the
    // falloff is not negative.
    float t0 = 1.0f - x0 * x0;
    t0 *= t0;
    // The mask also handles negative cells, -1 & 255 being 255, and makes the hashes repeat every
    // 256 cells.
    const float n0 = t0 * t0 * Gradient1(kPerm[i0 & 255], x0);
    float t1 = 1.0f - x1 * x1;
    t1 *= t1;
    const float n1 = t1 * t1 * Gradient1(kPerm[i1 & 255], x1);
    // Halfway between corners with slopes 8 and -8, each term is 0.75^4 * 4 = 1.2656, and the
    // scaled sum is about 1.
    return 0.395f * (n0 + n1);
}

float SimplexNoise3(float x, float y, float z)
{
    constexpr float kSkew = 1.0f / 3.0f;
    constexpr float kUnskew = 1.0f / 6.0f;

    // Skewing lets whole-number cells be used for the lookup. The point (1.2, 0.5, 0.4) has s =
    // 0.7 and lands in cell (1, 1, 1); t = 0.5 undoes the skew, leaving the offset (0.7, 0, -0.1).
    const float s = (x + y + z) * kSkew;
    const int i = LatticeCell(x + s);
    const int j = LatticeCell(y + s);
    const int k = LatticeCell(z + s);
    const float t = static_cast<float>(i + j + k) * kUnskew;
    const float x0 = x - (static_cast<float>(i) - t);
    const float y0 = y - (static_cast<float>(j) - t);
    const float z0 = z - (static_cast<float>(k) - t);

    // Which of the six tetrahedra of the skewed cube holds the point.
    int i1, j1, k1, i2, j2, k2;
    // Ranking the offsets gives the path from the first corner to (1, 1, 1): one step along the
    // largest, then one along the middle. The offset (0.7, 0, -0.1) steps along x, then y.
    if (x0 >= y0) {
        if (y0 >= z0) {
            i1 = 1, j1 = 0, k1 = 0, i2 = 1, j2 = 1, k2 = 0;
        } else if (x0 >= z0) {
            i1 = 1, j1 = 0, k1 = 0, i2 = 1, j2 = 0, k2 = 1;
        } else {
            i1 = 0, j1 = 0, k1 = 1, i2 = 1, j2 = 0, k2 = 1;
        }
    } else {
        if (y0 < z0) {
            i1 = 0, j1 = 0, k1 = 1, i2 = 0, j2 = 1, k2 = 1;
        } else if (x0 < z0) {
            i1 = 0, j1 = 1, k1 = 0, i2 = 0, j2 = 1, k2 = 1;
        } else {
            i1 = 0, j1 = 1, k1 = 0, i2 = 1, j2 = 1, k2 = 0;
        }
    }

    // Each step along the path adds another 1/6 on all three axes, which is the unskewing of one
    // lattice step.
    const float x1 = x0 - static_cast<float>(i1) + kUnskew;
    const float y1 = y0 - static_cast<float>(j1) + kUnskew;
    const float z1 = z0 - static_cast<float>(k1) + kUnskew;
    const float x2 = x0 - static_cast<float>(i2) + 2.0f * kUnskew;
    const float y2 = y0 - static_cast<float>(j2) + 2.0f * kUnskew;
    const float z2 = z0 - static_cast<float>(k2) + 2.0f * kUnskew;
    const float x3 = x0 - 1.0f + 3.0f * kUnskew;
    const float y3 = y0 - 1.0f + 3.0f * kUnskew;
    const float z3 = z0 - 1.0f + 3.0f * kUnskew;

    const int ii = i & 255;
    const int jj = j & 255;
    const int kk = k & 255;
    const float n0 = Corner3(kPerm[ii + kPerm[jj + kPerm[kk]]], x0, y0, z0);
    // The largest index is 255 + 1 + 255 = 511, the last entry of kPerm, so the sums need no
    // second mask.
    const float n1 = Corner3(kPerm[ii + i1 + kPerm[jj + j1 + kPerm[kk + k1]]], x1, y1, z1);
    const float n2 = Corner3(kPerm[ii + i2 + kPerm[jj + j2 + kPerm[kk + k2]]], x2, y2, z2);
    const float n3 = Corner3(kPerm[ii + 1 + kPerm[jj + 1 + kPerm[kk + 1]]], x3, y3, z3);
    return 32.0f * (n0 + n1 + n2 + n3);
}

float SimplexNoise1Normalized(float x)
{
    return (SimplexNoise1(x) + 1.0f) * 0.5f;
}

float SimplexNoise3Normalized(float x, float y, float z)
{
    return (SimplexNoise3(x, y, z) + 1.0f) * 0.5f;
}

float FractalNoise1(int octaves, float x, float persistence)
{
    VEK_CHECK(octaves >= 1, "FractalNoise1 needs at least one octave");
    float sum = 0.0f;
    float amplitudes = 0.0f;
    float amplitude = 1.0f;
    float frequency = 1.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * SimplexNoise1Normalized(frequency * x);
        amplitudes += amplitude;
        amplitude *= persistence;
        frequency *= 2.0f;
    }
    // Dividing by the summed weights keeps the range of a single octave when persistence is not
    // negative: three octaves at 0.5 weigh 1, 0.5 and 0.25 over 1.75.
    return sum / amplitudes;
}

} // namespace vek
