#pragma once

#include <string>

namespace vek {

class Simulator;
class World;
struct UpdateInfo;

// Chooses the battle's music and fills the session's playback record: an override, a victory's track (once),
// combat music, tension music, then the territory's; softens the music under a conversation.
class MusicSimulator
{
public:
    MusicSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world) {}

    void Update(const UpdateInfo& frame);
    // A track that beats every other choice until cleared with an empty name.
    void Override(const std::string& track) { m_override = track; }
    const std::string& GetOverride() const { return m_override; }

private:
    bool IsCombat() const;
    bool HostileNearCrew(float distance) const;
    void Play(const std::string& track, float fade, bool loop);
    void UpdateConversationVolume(float dt);

    Simulator& m_owner;
    World& m_world;
    std::string m_override;
    // Seconds since combat ended, while its music still plays.
    float m_outroTimer = 0.0f;
    bool m_combatPlaying = false;
};

} // namespace vek
