/*
 * Interpolates a camera move from stored fields and writes those fields to an archive. Nothing
 * here advances time: Start zeroes the clock and the duration, so Evaluate stays at the start
 * position until the caller has set a duration. Save and Load walk the fields in the same order,
 * and a change to one must be made in the other.
 */
#include "game/session/camera/CameraTween.h"

#include "engine/foundation/math/Easing.h"
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

namespace vek {

void CameraTween::Start(const fpVector2& target, int32_t easingType, float unitsPerSecond)
{
    active = true;
    started = false;
    targetPosition = target;
    elapsed = 0.0f;
    duration = 0.0f;
    timeSinceArrival = 0.0f;
    speed = unitsPerSecond;
    easing = easingType;
}

fpVector2 CameraTween::Evaluate() const
{
    if (duration <= 0.0f)
        return startPosition;
    const float e = EvaluateEasing(easing, elapsed / duration);
    // With e = 0.5, a move from x = 10 to x = 30 gives 10 + 0.5 * 20 = 20.
    return startPosition + e * (targetPosition - startPosition);
}

void CameraTween::Save(OutputArchive& out) const
{
    out.WriteVarint(0);
    out.WriteBool(active);
    out.WriteBool(started);
    out.WriteRaw(startPosition);
    out.WriteRaw(targetPosition);
    out.WriteRaw(elapsed);
    out.WriteRaw(duration);
    out.WriteRaw(speed);
    out.WriteRaw(timeSinceArrival);
    out.WriteByte(static_cast<uint8_t>(easing & 0xff));
}

void CameraTween::Load(InputArchive& in)
{
    in.ReadVersion(0);
    active = in.ReadBool();
    started = in.ReadBool();
    in.ReadRaw64(startPosition);
    in.ReadRaw64(targetPosition);
    in.ReadRaw32(elapsed);
    in.ReadRaw32(duration);
    in.ReadRaw32(speed);
    in.ReadRaw32(timeSinceArrival);
    easing = in.ReadByte();
}

} // namespace vek
