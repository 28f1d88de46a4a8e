#include "engine/foundation/math/Random.h"

#include "engine/foundation/math/Angle.h"
#include "engine/foundation/settings/CheckReleaseError.h"

#include <cmath>
#include <memory>

namespace vek {

namespace {

std::unique_ptr<Random>& GlobalInstance()
{
    static std::unique_ptr<Random> instance;
    return instance;
}

// (d * n) >> 32 over 64 bits with n sign-extended, keeping the low 32 bits.
int32_t ScaleDraw(uint32_t draw, int32_t n)
{
    const uint64_t product = static_cast<uint64_t>(draw) * static_cast<uint64_t>(static_cast<int64_t>(n));
    return static_cast<int32_t>(static_cast<uint32_t>(product >> 32));
}

} // namespace

uint32_t Random::NextUInt32()
{
    m_z = 18000u * (m_z & 0xFFFFu) + (m_z >> 16);
    m_w = 36969u * (m_w & 0xFFFFu) + (m_w >> 16);
    return m_z + (m_w << 16);
}

int Random::NextInt(int n)
{
    return ScaleDraw(NextUInt32(), n);
}

int Random::RangeInt(int min, int max)
{
    // Wrapping 32-bit arithmetic, so that no range overflows.
    const int32_t span = static_cast<int32_t>(static_cast<uint32_t>(max) - static_cast<uint32_t>(min));
    const uint32_t offset = static_cast<uint32_t>(ScaleDraw(NextUInt32(), span));
    return static_cast<int32_t>(static_cast<uint32_t>(min) + offset);
}

float Random::NextFloat()
{
    return static_cast<float>(NextUInt32()) * 0x1p-32f;
}

float Random::NextFloatTo(float max)
{
    return NextFloat() * max;
}

float Random::RangeFloat(float min, float max)
{
    return min + (max - min) * NextFloat();
}

fpVector2 Random::UnitVector()
{
    return AngleToVector(NextFloat() * kTwoPi);
}

void Random::InitGlobal(uint32_t seed)
{
    GlobalInstance() = std::make_unique<Random>(seed);
}

Random& Random::GetGlobal()
{
    Random* instance = GlobalInstance().get();
    VEK_CHECK(instance != nullptr, "The global random generator is used before start-up or after shutdown");
    return *instance;
}

void Random::ShutdownGlobal()
{
    GlobalInstance().reset();
}

uint32_t Random::SeedFromClock(double secondsSinceReferenceDate)
{
    // The remainder keeps the sign of the time, so it goes through int32 to stay defined before the date.
    const double folded = std::fmod(secondsSinceReferenceDate * 100.0, 2147483647.0);
    return static_cast<uint32_t>(static_cast<int32_t>(folded));
}

} // namespace vek
