/*
 * Turns a World's entity events and the session's requests into sound. The entity events fill and
 * empty the loop table, and Update starts, moves and silences what the table holds. Each Update
 * runs in a fixed order: listener, queued one-shot sounds, loops, music. The music works on a pair
 * of channels and a file-level index saying which one is current; a fade brings the new track up
 * on the other channel and flips the index at its end.
 */
#include "game/visual/AmbientLoopPlayer.h"

#include "engine/audio/IMusicPlayer.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/presentation/EffectDefinition.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Effect.h"
#include "game/world/entities/GameObject.h"

#include <algorithm>

namespace vek {

namespace {

// A half turn about the x axis, so that the world's y (down on screen) is down for the listener too.
constexpr float kListenerOrientation[4] = {1.0f, 0.0f, 0.0f, -4.371139e-8f};
// Sounds are placed at z = 0, so one right under the camera is still 2500 units from the listener.
constexpr float kListenerHeight = 2500.0f;
// A loop at or below this volume is stopped instead of being kept running unheard.
constexpr float kSilent = 0.001f;

// Survives the player, so the next game goes on with the channel the last one ended on.
int32_t g_currentChannel = 0;

} // namespace

AmbientLoopPlayer::AmbientLoopPlayer(ISoundPlayer* sounds, IMusicPlayer* musicA, IMusicPlayer* musicB,
                                     World& world)
    : m_music{musicA, musicB}, m_world(world)
{
    // Both sound spaces exist or neither does, so testing m_positional elsewhere also covers
    // m_global.
    if (sounds) {
        m_positional = std::make_unique<SoundSpace>(*sounds);
        m_global = std::make_unique<SoundSpace>(*sounds);
        // This listener is set once and stays put. Global requests are played at the origin, one
        // unit away from it, so the camera has no influence on them.
        m_global->SetListener(fpVector3(0.0f, 0.0f, 1.0f), kListenerOrientation);
    }
    // Entities already in the world are not walked here; a loop is registered only when
    // EntityAdded is raised after this point.
    m_connections.push_back(world.EntityAdded.Connect(this, &AmbientLoopPlayer::OnEntityAdded));
    m_connections.push_back(world.EntityRemoved.Connect(this, &AmbientLoopPlayer::OnEntityRemoved));
    m_connections.push_back(world.EncounterStarted.Connect(this, &AmbientLoopPlayer::OnEncounterStarted));
    m_connections.push_back(
        world.GetSession().cutsceneFinishedEvent.Connect(this, &AmbientLoopPlayer::OnCutsceneFinished));
}

AmbientLoopPlayer::~AmbientLoopPlayer()
{
    // Off the main thread the channels are not touched and keep whatever they were doing.
    if (!IsMainThread())
        return;
    for (IMusicPlayer* channel : m_music)
        if (channel) {
            // The channels were handed in and are not owned here. A cross-fade may have left one
            // of them nearly silent, so each goes back at full volume.
            channel->Stop(0.0f);
            channel->SetVolume(1.0f, false);
        }
}

int32_t AmbientLoopPlayer::GetCurrentChannel()
{
    return g_currentChannel;
}

// The spawn sound is played once, right here. The constant sound is only registered, and the next
// UpdateLoops decides whether it is near enough to start.
void AmbientLoopPlayer::OnEntityAdded(Entity& entity)
{
    if (entity.Type == EntityType::Effect) {
        const auto& effect = static_cast<const Effect&>(entity);
        if (!effect.Definition)
            return;
        if (!effect.Definition->spawnSound.empty())
            m_world.PlaySoundAt(effect.Definition->spawnSound, entity.Body.GetPosition(), 1.0f, 1.0f);
        AddLoop(entity, effect.Definition->constantSound);
    } else if (entity.Type == EntityType::GameObject) {
        const auto& object = static_cast<const GameObject&>(entity);
        if (object.Definition)
            AddLoop(entity, object.Definition->constantSound);
    }
}

void AmbientLoopPlayer::AddLoop(const Entity& entity, const SoundReference& sound)
{
    // UpdateLoops divides by the range, so a loop must have one above zero. The handle starts at
    // 0, which means not playing.
    if (!sound.sound.empty() && sound.volume > 0.0f && sound.range > 0.0f)
        m_loops[&entity] = Loop{sound.sound, sound.volume, sound.range, 0};
}

void AmbientLoopPlayer::StopLoop(Loop& loop)
{
    // Handle 0 means there is nothing to stop, so calling this on a silent loop does no harm.
    if (loop.handle != 0 && m_positional)
        m_positional->Stop(loop.handle);
    loop.handle = 0;
}

// The table is keyed by the entity's address and UpdateLoops reads through it, so the entry must
// go before the entity does.
void AmbientLoopPlayer::OnEntityRemoved(Entity& entity)
{
    const auto found = m_loops.find(&entity);
    if (found == m_loops.end())
        return;
    StopLoop(found->second);
    m_loops.erase(found);
}

// Empties the whole table; after this a loop comes back only through a new EntityAdded.
void AmbientLoopPlayer::OnEncounterStarted()
{
    for (auto& [entity, loop] : m_loops)
        StopLoop(loop);
    m_loops.clear();
}

void AmbientLoopPlayer::Update(const UpdateInfo& frame)
{
    // The listener moves before anything is played, so this frame's sounds are started against
    // this frame's camera.
    if (m_positional) {
        const fpVector2& focus = m_world.Camera.position;
        m_positional->SetListener(fpVector3(focus.x, focus.y, kListenerHeight), kListenerOrientation);
        m_positional->SetAttenuation(800.0f, 3500.0f, 1.0f, 0.1f);
        m_positional->Update();
        m_global->Update();
    }
    PlayRequests();
    UpdateLoops();
    UpdateMusic(frame.dt);
}

// One-shot sounds: the handles returned by Play are dropped, so a sound stays where it was started
// even if its source moves on.
void AmbientLoopPlayer::PlayRequests()
{
    std::vector<SoundRequest>& requests = m_world.GetSession().soundRequests;
    if (m_positional)
        for (const SoundRequest& request : requests) {
            if (request.global)
                m_global->Play(request.cue.str(), 0, fpVector3(0.0f, 0.0f, 0.0f), request.volume,
                               request.pitch);
            else
                m_positional->Play(request.cue.str(), 0, fpVector3(request.x, request.y, 0.0f),
                                   request.volume, request.pitch);
        }
    // Without this the same requests would be played again next frame.
    requests.clear();
}

void AmbientLoopPlayer::UpdateLoops()
{
    if (!m_positional)
        return;
    const float factor =
        m_world.GetSession().IsOnSpaceMap() ? Constants::GetDefault().constantSoundsSpaceFactor : 1.0f;
    const fpVector2& focus = m_world.Camera.position;
    for (auto& [entity, loop] : m_loops) {
        // The tile map's draw offset is added so that the sound comes from where the entity is
        // drawn.
        const fpVector2 p = entity->Body.GetPosition() + m_world.GetTileMapDrawOffset(*entity);
        // The distance is taken as a share of the range and squared, so the volume drops slowly
        // near the camera and fast at the edge. With a range of 1000, a distance of 500 gives d =
        // 0.5 and 75% of the volume; from 1000 on it is 0.
        const float d = std::clamp((p - focus).Length() / loop.range, 0.0f, 1.0f);
        const float volume = factor * loop.volume * (1.0f - d * d);
        const fpVector3 at(p.x, p.y, 0.0f);
        // Out of earshot the loop gives up its handle but stays in the table, so it is started
        // afresh when the camera comes back.
        if (volume <= kSilent)
            StopLoop(loop);
        else if (loop.handle == 0)
            loop.handle = m_positional->Play(loop.cue.str(), ISoundPlayer::kLoop, at, volume, 1.0f);
        else
            m_positional->SetVolumeAndPosition(loop.handle, at, volume);
    }
}

// Dereferences without a check; UpdateMusic returns early unless both channels exist, and
// StartTrack and CrossFade are called only from there.
IMusicPlayer& AmbientLoopPlayer::Current() const
{
    return *m_music[static_cast<size_t>(g_currentChannel)];
}
IMusicPlayer& AmbientLoopPlayer::Other() const
{
    return *m_music[static_cast<size_t>(1 - g_currentChannel)];
}

void AmbientLoopPlayer::UpdateMusic(float dt)
{
    if (!m_music[0] || !m_music[1])
        return;
    GameSession& session = m_world.GetSession();
    const AmbientPlayback& playback = session.playback;
    // Once done is set, CrossFade stops advancing elapsed, so the mix is held at the point it had
    // reached and the channels are not swapped.
    const bool fading = playback.elapsed < playback.duration || playback.done;
    if (!m_started) {
        // Resumes a cross-fade that was running when the game was saved.
        m_started = true;
        // Taken on the first update only; the check at the end of this method measures its one
        // second from here.
        m_startTime = session.sessionTime;
        // The track is what the current channel was playing under the fade; an empty one means the
        // new music comes up out of silence. The incoming name is started further down, since
        // m_lastTrack is still empty.
        if (fading && playback.track.empty()) {
            Current().Stop(0.0f);
        } else if (fading) {
            Current().SetTrack(playback.track.str());
            Current().Start(1, 0.0f);
        }
    }
    // A changed name is what starts music. OnCutsceneFinished clears m_lastTrack, which makes the
    // same name count as changed and start again.
    if (playback.name.str() != m_lastTrack) {
        StartTrack();
        m_lastTrack = playback.name.str();
        if (playback.duration == 0.0f)
            Current().SetVolume(session.ambientVolume, false);
        else
            CrossFade(dt);
    } else if (fading) {
        CrossFade(dt);
    } else {
        Current().SetVolume(session.ambientVolume, false);
    }
    // In mode 0, a current channel that has gone quiet clears the session's choice, except within
    // the first second after the first update.
    if (playback.mode == 0 && !Current().IsPlaying() && session.sessionTime > m_startTime + 1.0)
        session.musicChoice.clear();
}

// With a fade the new track goes to the other channel while the old one plays on. Without one it
// replaces the current track, and the other channel is stopped so that nothing of an unfinished
// fade lingers.
void AmbientLoopPlayer::StartTrack()
{
    const AmbientPlayback& playback = m_world.GetSession().playback;
    const Constants& constants = Constants::GetDefault();
    const bool fade = playback.duration > 0.0f;
    IMusicPlayer& target = fade ? Other() : Current();
    if (playback.name.empty())
        target.Stop(constants.musicFadeOut);
    else
        target.Play(playback.name.str(), playback.mode, constants.musicFadeIn);
    if (fade)
        target.SetVolume(0.01f, false);
    else
        Other().Stop(constants.musicFadeOut);
}

// Linear in elapsed time: with a duration of 4, elapsed 1 and an ambient volume of 0.8, f is 0.25,
// the current channel gets 0.6 and the other 0.2.
void AmbientLoopPlayer::CrossFade(float dt)
{
    GameSession& session = m_world.GetSession();
    AmbientPlayback& playback = session.playback;
    if (!playback.done)
        playback.elapsed += dt;
    // A fade without duration counts as complete, which also avoids dividing by zero.
    const float f =
        playback.duration > 0.0f ? std::clamp(playback.elapsed / playback.duration, 0.0f, 1.0f) : 1.0f;
    Current().SetVolume(session.ambientVolume * (1.0f - f), false);
    Other().SetVolume(session.ambientVolume * f, false);
    // Runs once per fade: with elapsed past the duration, UpdateMusic no longer sees a fade next
    // frame. The incoming channel already has its full volume, so the flip itself is not heard.
    if (!playback.done && playback.elapsed >= playback.duration) {
        Current().Stop(0.0f);
        g_currentChannel = 1 - g_currentChannel;
    }
}

} // namespace vek
