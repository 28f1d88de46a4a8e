#pragma once

#include <cstdint>
#include <string>

namespace vek {

// One music channel: tracks with cross-fades. A track is a file name below the music folder without its
// extension; mode 1 loops, anything else plays once; times are seconds. Main thread only.
class IMusicPlayer
{
public:
    virtual ~IMusicPlayer() = default;

    // fadeTime > 0 fades out first; either way a pending track is forgotten.
    virtual void Stop(float fadeTime) = 0;
    // Opens the track unless it is the current one; it does not start it.
    virtual void SetTrack(const std::string& track) = 0;
    // Starts the current track, fading in over fadeTime.
    virtual void Start(int32_t mode, float fadeTime) = 0;
    // Cross-fades to the track: the current one fades out over fadeTime, then the new one fades in.
    virtual void Play(const std::string& track, int32_t mode, float fadeTime) = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual bool IsPlaying() = 0;
    // absolute: the volume is used as it is, without the music volume setting and the channel's scale.
    virtual void SetVolume(float volume, bool absolute) = 0;
};

} // namespace vek
