/*
 * Wraps another player so that callers can work in world positions. Play turns the world position
 * into a listener-relative place and gain, passes them on and remembers the world values under the
 * returned handle. Update drops the ended sounds and works out the rest again from those values.
 * Changes to the listener, the attenuation or a sound's own position and volume therefore reach a
 * playing sound only at the next Update.
 */
#include "engine/audio/SoundSpace.h"

#include "engine/graphics/view/MatrixMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vek {

SoundSpace::SoundSpace(ISoundPlayer& player) : m_player(player) {}

SoundSpace::~SoundSpace()
{
    StopAll();
}

void SoundSpace::SetListener(const fpVector3& position, const float (&orientation)[4])
{
    m_listenerPosition = position;
    // Negating x, y and z gives the inverse turn only for a quaternion of unit length.
    const fpMatrix4 inverseRotation =
        QuaternionToMatrix(-orientation[0], -orientation[1], -orientation[2], orientation[3]);
    // Row-vector form: the move to the listener first, then the inverse turn.
    m_listenerTransform =
        MultiplyMatrix4(MakeTranslation(-position.x, -position.y, -position.z), inverseRotation);
}

void SoundSpace::SetAttenuation(float nearDistance, float farDistance, float nearGain, float farGain)
{
    m_nearDistance = nearDistance;
    m_farDistance = farDistance;
    m_nearGain = nearGain;
    m_farGain = farGain;
}

// The gain is the near gain up to the near distance and the far gain from the far distance on,
// both times volume. With distances 10 and 30, gains 1 and 0 and a sound at 20, t is 0.5, the sine
// about 0.707 and the gain about 0.293 times volume.
SoundSpace::Placement SoundSpace::Attenuate(const fpVector3& worldPosition, float volume) const
{
    Placement placement;
    placement.position = TransformPoint(m_listenerTransform, worldPosition);
    // Only x and y in listener space count; an offset along z leaves the gain unchanged.
    const float distance = std::hypot(placement.position.x, placement.position.y);
    // The near and far distances must differ, since their difference is the divisor.
    const float t = std::clamp((distance - m_nearDistance) / (m_farDistance - m_nearDistance), 0.0f, 1.0f);
    const float falloff = 1.0f - std::sin(t * std::numbers::pi_v<float> / 2.0f);
    placement.gain = (m_farGain + (m_nearGain - m_farGain) * falloff) * volume;
    return placement;
}

void SoundSpace::Update()
{
    // Ended sounds go first, so the loop below does not place a handle that the player has just
    // reported as finished.
    std::erase_if(m_sounds, [this](const SpaceSound& sound) { return !m_player.IsPlaying(sound.handle); });
    for (const SpaceSound& sound : m_sounds) {
        const Placement placement = Attenuate(sound.position, sound.volume);
        m_player.SetVolumeAndPosition(sound.handle, placement.position, placement.gain);
    }
}

SoundHandle SoundSpace::Play(std::string_view cue, int32_t mode, const fpVector3& position, float volume,
                             float pitch)
{
    const Placement placement = Attenuate(position, volume);
    const SoundHandle handle = m_player.Play(cue, mode, placement.position, placement.gain, pitch);
    // Handle 0 means that nothing started, so there is nothing to re-place later.
    if (handle != 0)
        m_sounds.push_back({handle, position, volume});
    return handle;
}

void SoundSpace::Stop(SoundHandle handle)
{
    // Passed on even for a handle that is not in the list; the erase then finds nothing.
    m_player.Stop(handle);
    std::erase_if(m_sounds, [handle](const SpaceSound& sound) { return sound.handle == handle; });
}

void SoundSpace::StopAll()
{
    for (const SpaceSound& sound : m_sounds)
        m_player.Stop(sound.handle);
    m_sounds.clear();
}

void SoundSpace::SetPitch(SoundHandle handle, float pitch)
{
    // Pitch does not depend on the listener, so it goes straight through and is not stored.
    m_player.SetPitch(handle, pitch);
}

void SoundSpace::SetVolumeAndPosition(SoundHandle handle, const fpVector3& position, float volume)
{
    const auto found = std::find_if(m_sounds.begin(), m_sounds.end(),
                                    [handle](const SpaceSound& sound) { return sound.handle == handle; });
    // A handle not started here, or already forgotten by Update, is ignored.
    if (found == m_sounds.end())
        return;
    found->position = position;
    found->volume = volume;
}

bool SoundSpace::IsPlaying(SoundHandle handle)
{
    return m_player.IsPlaying(handle);
}

} // namespace vek
