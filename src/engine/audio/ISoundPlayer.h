#pragma once

#include "engine/foundation/math/fpVector3.h"

#include <cstdint>
#include <string_view>

namespace vek {

// Names one use of one source: the source's pool index in the low 16 bits, the source's use count in the
// high 16 bits, so a stale handle never reaches a later sound on the same source. 0: nothing was played.
using SoundHandle = uint32_t;

// Plays sound effects by cue name. Main thread only.
class ISoundPlayer
{
public:
    // mode 1 loops; anything else plays once.
    static constexpr int32_t kLoop = 1;

    virtual ~ISoundPlayer() = default;

    // volume and pitch are factors on the cue's own; 1 plays the cue as it is. 0 when nothing plays.
    virtual SoundHandle Play(std::string_view cue, int32_t mode, const fpVector3& position, float volume,
                             float pitch) = 0;
    // Stale and unknown handles are ignored by every call that takes one.
    virtual void Stop(SoundHandle handle) = 0;
    virtual void StopAll() = 0;
    virtual void SetPitch(SoundHandle handle, float pitch) = 0;
    virtual void SetVolumeAndPosition(SoundHandle handle, const fpVector3& position, float volume) = 0;
    virtual bool IsPlaying(SoundHandle handle) = 0;
};

} // namespace vek
