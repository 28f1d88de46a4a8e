#pragma once

namespace vek {

class ISoundPlayer;
class World;
struct UpdateInfo;

// Plays the session's queued sounds and its ambient loops. Until battle rendering exists it drops the
// queued sounds unplayed.
class AmbientLoopPlayer
{
public:
    // The sound player may be null.
    AmbientLoopPlayer(ISoundPlayer*, World& world) : m_world(world) {}
    AmbientLoopPlayer(const AmbientLoopPlayer&) = delete;
    AmbientLoopPlayer& operator=(const AmbientLoopPlayer&) = delete;

    // Empties the session's sound queue.
    void Update(const UpdateInfo& frame);
    void OnGameLoaded() {}

private:
    World& m_world;
};

} // namespace vek
