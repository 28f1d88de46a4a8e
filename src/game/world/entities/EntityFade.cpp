/*
 * Makes the fade countdown from a definition's times and reads it back from saved records of
 * either layout. A version 0 record is checked, rewritten in memory as the countdown's own record
 * and loaded from there, so both layouts end in EasedCountdown::Load.
 */
#include "game/world/entities/EntityFade.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace vek {
namespace {

constexpr float kDefaultFadeSeconds = 0.8f;

EasedCountdown ReadRawCountdown(InputArchive& in)
{
    uint8_t bytes[16];
    in.ReadBytes(bytes, sizeof(bytes));
    float remaining = 0.0f;
    float duration = 0.0f;
    int32_t easing = 0;
    // Bytes 1 to 3 are padding and are ignored; memcpy avoids reading floats through a misaligned
    // or wrongly typed pointer.
    std::memcpy(&remaining, bytes + 4, 4);
    std::memcpy(&duration, bytes + 8, 4);
    std::memcpy(&easing, bytes + 12, 4);
    InputArchive::Check(bytes[0] <= 1, "Invalid bool value");
    // The code is narrowed to one byte below, where 256 would silently become 0.
    InputArchive::Check(easing >= 0 && easing <= 255, "Invalid enum value");

    // The countdown sets its fields only from its own record, so the raw fields go through one.
    OutputArchive record(16);
    record.WriteVarint(0);
    record.WriteBool(bytes[0] != 0);
    record.WriteRaw(remaining);
    record.WriteRaw(duration);
    record.WriteByte(static_cast<uint8_t>(easing));
    InputArchive reader(std::move(record.Buffer()));
    EasedCountdown countdown;
    countdown.Load(reader);
    return countdown;
}

} // namespace

EasedCountdown MakeEntityFade(float fadeTime, float fadeDelay)
{
    EasedCountdown fade(kDefaultFadeSeconds);
    // For a time of 0 or less the delay is ignored too, and the default countdown is returned
    // without being started.
    if (fadeTime > 0.0f) {
        fade.Reset(fadeTime);
        fade.StartWithDelay(fadeDelay);
    }
    return fade;
}

EasedCountdown ReadEntityFade(InputArchive& in, uint32_t recordVersion)
{
    if (recordVersion == 0)
        return ReadRawCountdown(in);
    EasedCountdown fade;
    fade.Load(in);
    return fade;
}

} // namespace vek
