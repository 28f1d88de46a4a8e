#pragma once

#include "engine/audio/ISoundPlayer.h"

#include <string>
#include <vector>

namespace vek::test {

// A sound player that only records the cues it is asked to play.
class CueRecorder : public ISoundPlayer
{
public:
    SoundHandle Play(std::string_view cue, int32_t, const fpVector3&, float, float) override
    {
        cues.emplace_back(cue);
        return 0;
    }
    void Stop(SoundHandle) override {}
    void StopAll() override {}
    void SetPitch(SoundHandle, float) override {}
    void SetVolumeAndPosition(SoundHandle, const fpVector3&, float) override {}
    bool IsPlaying(SoundHandle) override { return false; }
    std::vector<std::string> cues;
};

} // namespace vek::test
