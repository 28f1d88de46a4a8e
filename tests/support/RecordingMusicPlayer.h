#pragma once

#include "engine/audio/IMusicPlayer.h"

#include <cstdint>
#include <string>

namespace vek::test {

// One music channel that plays nothing: its track, whether it plays, how it was last started and its
// volume.
class RecordingMusicPlayer : public IMusicPlayer
{
public:
    void Stop(float) override { playing = false; }
    void SetTrack(const std::string& name) override { track = name; }
    void Start(int32_t, float) override { playing = true; }
    void Play(const std::string& name, int32_t playMode, float) override
    {
        track = name;
        mode = playMode;
        playing = true;
        ++plays;
    }
    void SetPaused(bool) override {}
    bool IsPlaying() override { return playing; }
    void SetVolume(float value, bool) override { volume = value; }

    std::string track;
    int32_t mode = -1;
    bool playing = false;
    float volume = 1.0f;
    int plays = 0;
};

} // namespace vek::test
