#pragma once

#include "engine/foundation/math/fpVector2.h"

#include <cstdint>

namespace vek {

// Two 16-bit multiply-with-carry generators combined into 32-bit draws. The two state words are the whole
// state, so copying a Random forks its sequence and saving them resumes it. Every draw advances the state
// by exactly one step, whatever its kind. Not thread-safe, the global instance included.
class Random
{
public:
    Random(uint32_t z, uint32_t w) : m_z(z), m_w(w) {}
    // Both state words from one seed word, as the global instance is seeded.
    explicit Random(uint32_t seed) : Random(seed, seed * 16052147u) {}

    void SetState(uint32_t z, uint32_t w)
    {
        m_z = z;
        m_w = w;
    }
    void GetState(uint32_t& z, uint32_t& w) const
    {
        z = m_z;
        w = m_w;
    }

    uint32_t NextUInt32();
    // In [0, n) for n > 0; 0 for n = 0.
    int NextInt(int n);
    // In [min, max) for max > min.
    int RangeInt(int min, int max);
    // In [0, 1]: draws within 128 of 2^32 round to exactly 1, so callers that index with it must clamp.
    float NextFloat();
    float NextFloatTo(float max);
    float RangeFloat(float min, float max);
    fpVector2 UnitVector();

    // Creates (or replaces) the process-wide instance from one seed word.
    static void InitGlobal(uint32_t seed);
    // Throws CheckReleaseError outside InitGlobal ... ShutdownGlobal.
    static Random& GetGlobal();
    static void ShutdownGlobal();
    // The start-up seed from the clock: hundredths of a second since the platform's reference date, folded
    // below 2^31 - 1.
    static uint32_t SeedFromClock(double secondsSinceReferenceDate);

private:
    uint32_t m_z;
    uint32_t m_w;
};

} // namespace vek
