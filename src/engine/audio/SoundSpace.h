#pragma once

#include "engine/audio/ISoundPlayer.h"
#include "engine/foundation/math/fpMatrix4.h"

#include <vector>

namespace vek {

// Places sounds in a world in front of another player: world positions become listener-relative ones,
// and the gain falls off along a quarter sine between a near and a far planar distance. Sounds started
// here are re-placed by every Update while they play, so a moving listener keeps their loudness right.
// Main thread only.
class SoundSpace : public ISoundPlayer
{
public:
    // The player must outlive the space.
    explicit SoundSpace(ISoundPlayer& player);
    // Stops the sounds started through the space.
    ~SoundSpace() override;

    // orientation: a unit quaternion (x, y, z, w). World points are moved by -position, then turned by the
    // inverse orientation.
    void SetListener(const fpVector3& position, const float (&orientation)[4]);
    // Distances in world units; gains are factors.
    void SetAttenuation(float nearDistance, float farDistance, float nearGain, float farGain);
    // Once per frame: forgets the sounds that ended, re-places the rest.
    void Update();

    SoundHandle Play(std::string_view cue, int32_t mode, const fpVector3& position, float volume,
                     float pitch) override;
    void Stop(SoundHandle handle) override;
    // Only the sounds started through the space.
    void StopAll() override;
    void SetPitch(SoundHandle handle, float pitch) override;
    // Kept for the next Update.
    void SetVolumeAndPosition(SoundHandle handle, const fpVector3& position, float volume) override;
    bool IsPlaying(SoundHandle handle) override;

    struct Placement
    {
        float gain = 0.0f;
        fpVector3 position;
    };
    // The gain (times volume) and the listener-space position of a world point.
    Placement Attenuate(const fpVector3& worldPosition, float volume) const;

private:
    struct SpaceSound
    {
        SoundHandle handle = 0;
        fpVector3 position;
        float volume = 1.0f;
    };

    ISoundPlayer& m_player;
    std::vector<SpaceSound> m_sounds;
    fpVector3 m_listenerPosition;
    fpMatrix4 m_listenerTransform = fpMatrix4::Identity();
    float m_nearDistance = 0.0f;
    float m_farDistance = 1.0f;
    float m_nearGain = 1.0f;
    float m_farGain = 1.0f;
};

} // namespace vek
