#pragma once

#include "engine/audio/IMusicDriver.h"
#include "engine/audio/IMusicPlayer.h"
#include "engine/foundation/containers/Event.h"

#include <memory>

namespace vek {

class Variant;
struct UpdateInfo;

// A music channel over its driver: fades, a track pending behind a fade-out, and the volume from the
// "MusicVolume" setting. Main thread only.
class MusicPlayer : public IMusicPlayer, public std::enable_shared_from_this<MusicPlayer>
{
public:
    // The driver's level at volume 1 and "MusicVolume" 1, unless the volume is absolute.
    static constexpr float kChannelScale = 0.35f;

    explicit MusicPlayer(std::shared_ptr<IMusicDriver> driver);

    // Once, with the player held by a std::shared_ptr and the settings store made: takes "MusicVolume" and
    // follows its changes, and pauses and resumes with the application's activity.
    void Init();
    // Once per frame: runs the fades, starts a pending track when its fade-out ends, feeds the driver.
    void Update(const UpdateInfo& info);

    void Stop(float fadeTime) override;
    void SetTrack(const std::string& track) override;
    void Start(int32_t mode, float fadeTime) override;
    void Play(const std::string& track, int32_t mode, float fadeTime) override;
    void SetPaused(bool paused) override;
    bool IsPlaying() override;
    void SetVolume(float volume, bool absolute) override;

private:
    void ApplyVolume();
    void OnMusicVolumeChanged(const Variant& value);
    void OnWillResignActive();
    void OnDidBecomeActive();

    std::shared_ptr<IMusicDriver> m_driver;
    float m_masterVolume = 1.0f;
    float m_volume = 1.0f;
    bool m_absolute = false;
    // Seconds; a fade runs while its remaining time is above 0.
    float m_fadeOutRemaining = 0.0f;
    float m_fadeOutTotal = 0.0f;
    float m_fadeInRemaining = 0.0f;
    float m_fadeInTotal = 0.0f;
    std::string m_currentTrack;
    // Started when the running fade-out ends.
    std::string m_pendingTrack;
    int32_t m_pendingMode = 0;
    float m_pendingFade = 0.0f;
    int32_t m_playMode = 0;
};

} // namespace vek
