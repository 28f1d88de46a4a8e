#pragma once

#include "engine/audio/ISoundPlayer.h"
#include "engine/audio/SoundSpace.h"
#include "engine/foundation/containers/Event.h"
#include "engine/foundation/text/const_string_ref.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vek {

class Entity;
class IMusicPlayer;
class World;
struct SoundReference;
struct UpdateInfo;

// The audio side of a battle: plays the sounds the simulation queues, placed by the camera; keeps a loop
// running for every effect and game object with a constant sound, fading with the distance to the camera;
// and cross-fades the session's music request over two music channels. Main thread only.
class AmbientLoopPlayer
{
public:
    // The sound player and either music channel may be null: without a player the queue is still emptied,
    // without both channels the music is left alone.
    AmbientLoopPlayer(ISoundPlayer* sounds, IMusicPlayer* musicA, IMusicPlayer* musicB, World& world);
    ~AmbientLoopPlayer();
    AmbientLoopPlayer(const AmbientLoopPlayer&) = delete;
    AmbientLoopPlayer& operator=(const AmbientLoopPlayer&) = delete;

    void Update(const UpdateInfo& frame);
    void OnGameLoaded() {}

    // Which channel (0 or 1) is current; it swaps at the end of every cross-fade and outlives the player.
    static int32_t GetCurrentChannel();

private:
    struct Loop
    {
        const_string_ref cue;
        float volume = 0.0f;
        float range = 0.0f;
        SoundHandle handle = 0;
    };

    void OnEntityAdded(Entity& entity);
    void OnEntityRemoved(Entity& entity);
    void OnEncounterStarted();
    void OnCutsceneFinished() { m_lastTrack.clear(); }
    void AddLoop(const Entity& entity, const SoundReference& sound);
    void StopLoop(Loop& loop);

    void PlayRequests();
    void UpdateLoops();
    void UpdateMusic(float dt);
    void StartTrack();
    void CrossFade(float dt);
    IMusicPlayer& Current() const;
    IMusicPlayer& Other() const;

    std::array<IMusicPlayer*, 2> m_music;
    std::unique_ptr<SoundSpace> m_positional;
    std::unique_ptr<SoundSpace> m_global;
    World& m_world;
    std::vector<Event<>::ConnectionHandle> m_connections;
    std::string m_lastTrack;
    double m_startTime = 0.0;
    bool m_started = false;
    std::unordered_map<const Entity*, Loop> m_loops;
};

} // namespace vek
