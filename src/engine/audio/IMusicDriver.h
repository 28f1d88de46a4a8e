#pragma once

#include <cstdint>
#include <string>

namespace vek {

// What plays one music channel's track. Main thread only.
class IMusicDriver
{
public:
    enum CommandType : int32_t
    {
        kPlayOnce = 0,
        kPlayLooping = 1,
        kStop = 2,
        kPause = 3,
        // The application leaves the foreground: pauses, but keeps the wish to play.
        kPauseInactive = 4,
        // The application is back: plays again when it wished to.
        kResumeActive = 5,
    };

    virtual ~IMusicDriver() = default;

    // Replaces the open track; a track with no file leaves the driver without one.
    virtual void Open(const std::string& track) = 0;
    // Other values do nothing.
    virtual void Command(int32_t command) = 0;
    virtual void SetVolume(float volume) = 0;
    // Keep playing at full volume while other audio plays.
    virtual void OverrideOtherAudio() = 0;
    // Once per frame.
    virtual void Update() = 0;
    virtual bool IsPlaying() = 0;
};

} // namespace vek
