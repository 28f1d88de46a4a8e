/*
 * Runs one music channel by turning requests for tracks, fades and volumes into commands to its
 * driver. The fades are countdowns in seconds that Update shortens by the frame time; when a
 * fade-out runs out, Update stops the driver and starts the pending track, if there is one. Volume
 * reaches the driver only through ApplyVolume, which combines both fades with the channel's level.
 */
#include "engine/audio/MusicPlayer.h"

#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/foundation/archive/Variant.h"
#include "engine/runtime/system/SystemEvents.h"
#include "engine/runtime/system/UpdateInfo.h"

#include <algorithm>
#include <utility>

namespace vek {

MusicPlayer::MusicPlayer(std::shared_ptr<IMusicDriver> driver) : m_driver(std::move(driver)) {}

void MusicPlayer::Init()
{
    if (SettingsHandler* settings = SettingsHandler::Instance()) {
        m_masterVolume = settings->GetFloat("MusicVolume");
        settings->GetChangedEvent("MusicVolume").ConnectOwned(this, &MusicPlayer::OnMusicVolumeChanged);
    }
    ApplyVolume();
    if (SystemEvents* events = SystemEvents::Instance()) {
        events->GetChannel(SystemEvents::kWillResignActive)
            .ConnectOwned(this, &MusicPlayer::OnWillResignActive);
        events->GetChannel(SystemEvents::kDidBecomeActive)
            .ConnectOwned(this, &MusicPlayer::OnDidBecomeActive);
    }
}

void MusicPlayer::OnMusicVolumeChanged(const Variant& value)
{
    m_masterVolume = value.AsFloat();
    ApplyVolume();
}

void MusicPlayer::OnWillResignActive()
{
    m_driver->Command(IMusicDriver::kPauseInactive);
}

void MusicPlayer::OnDidBecomeActive()
{
    m_driver->Command(IMusicDriver::kResumeActive);
}

void MusicPlayer::ApplyVolume()
{
    float fade = 1.0f;
    // The level falls with the time left: 0.5 s left of a 2 s fade-out gives 0.25. With volume 1
    // and a master volume of 0.8 the driver then gets 0.25 * 0.8 * 0.35 = 0.07. A fade-in running
    // at the same time multiplies in as well.
    if (m_fadeOutRemaining > 0.0f && m_fadeOutTotal > 0.0f)
        fade = m_fadeOutRemaining / m_fadeOutTotal;
    if (m_fadeInRemaining > 0.0f && m_fadeInTotal > 0.0f)
        fade *= 1.0f - m_fadeInRemaining / m_fadeInTotal;
    const float level = m_absolute ? m_volume : m_volume * m_masterVolume * kChannelScale;
    m_driver->SetVolume(fade * level);
}

void MusicPlayer::Update(const UpdateInfo& info)
{
    if (m_fadeOutRemaining > 0.0f) {
        m_fadeOutRemaining -= info.dt;
        if (m_fadeOutRemaining <= 0.0f) {
            m_fadeOutRemaining = -1.0f;
            // Copied first, because Stop clears m_pendingTrack.
            const std::string track = m_pendingTrack;
            const int32_t mode = m_pendingMode;
            const float fade = m_pendingFade;
            Stop(0.0f);
            if (!track.empty()) {
                SetTrack(track);
                Start(mode, fade);
            }
        }
    }
    if (m_fadeInRemaining > 0.0f)
        m_fadeInRemaining = std::max(0.0f, m_fadeInRemaining - info.dt);
    ApplyVolume();
    m_driver->Update();
}

void MusicPlayer::Stop(float fadeTime)
{
    // Only starts the countdown; the driver keeps playing until Update sees it run out and calls
    // Stop again with 0.
    if (fadeTime > 0.0f)
        m_fadeOutRemaining = m_fadeOutTotal = fadeTime;
    else
        m_driver->Command(IMusicDriver::kStop);
    m_pendingTrack.clear();
}

void MusicPlayer::SetTrack(const std::string& track)
{
    if (track == m_currentTrack)
        return;
    m_driver->Open(track);
    m_currentTrack = track;
}

void MusicPlayer::Start(int32_t mode, float fadeTime)
{
    m_fadeOutRemaining = 0.0f;
    m_fadeInRemaining = m_fadeInTotal = fadeTime;
    // Set before the play command, so that a track with a fade-in starts silent and not at the
    // level left from before.
    ApplyVolume();
    m_driver->Command(mode == 1 ? IMusicDriver::kPlayLooping : IMusicDriver::kPlayOnce);
    m_playMode = mode;
}

void MusicPlayer::Play(const std::string& track, int32_t mode, float fadeTime)
{
    if (!IsPlaying()) {
        SetTrack(track);
        Start(mode, fadeTime);
        return;
    }
    const bool fadingOut = m_fadeOutRemaining > 0.0f;
    if (track == m_currentTrack) {
        // The track is already playing and not fading out, or is already waiting to start again;
        // the new mode and fade time are ignored.
        if (!fadingOut || track == m_pendingTrack)
            return;
        // The fade time only selects this branch; the length comes from the old fade-out. With 1 s
        // left of 4 s the level is 1/4, and a fade-in with 3 s left of 4 s also starts at 1 - 3/4
        // = 1/4, so the volume does not jump.
        if (fadeTime > 0.0f) {
            // Back up from the level the fade-out has reached.
            m_fadeInRemaining = m_fadeOutTotal - m_fadeOutRemaining;
            m_fadeInTotal = m_fadeOutTotal;
            m_fadeOutRemaining = m_fadeOutTotal = 0.0f;
            m_pendingTrack.clear();
            return;
        }
    }
    Stop(fadeTime);
    // Must follow Stop, which clears the pending track.
    m_pendingTrack = track;
    m_pendingMode = mode;
    m_pendingFade = fadeTime;
}

void MusicPlayer::SetPaused(bool paused)
{
    if (paused)
        m_driver->Command(IMusicDriver::kPause);
    else
        m_driver->Command(m_playMode == 1 ? IMusicDriver::kPlayLooping : IMusicDriver::kPlayOnce);
}

bool MusicPlayer::IsPlaying()
{
    return m_driver->IsPlaying();
}

void MusicPlayer::SetVolume(float volume, bool absolute)
{
    // Returning early keeps repeated calls with the same values from sending OverrideOtherAudio
    // again.
    if (volume == m_volume && absolute == m_absolute)
        return;
    m_volume = volume;
    m_absolute = absolute;
    m_driver->OverrideOtherAudio();
    ApplyVolume();
}

} // namespace vek
