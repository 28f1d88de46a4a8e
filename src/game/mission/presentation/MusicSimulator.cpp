/*
 * Each update moves the session's ambient volume first, then walks a fixed order of track sources
 * and returns at the first that applies. Play turns the choice into a change of the session's
 * playback record and ignores a track that is already set, so the same choice can be made every
 * frame. The combat flag and the outro timer carry over between updates and hold combat music for
 * a delay after combat ends.
 */
#include "game/mission/presentation/MusicSimulator.h"

#include "engine/runtime/system/UpdateInfo.h"
#include "game/battle/Simulator.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/objects/PathBlockFlags.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/space/TerritoryDefinition.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/Graph.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

constexpr PlaybackMode kOnce = 0;
constexpr PlaybackMode kLooping = 1;

// An actor without a path node counts as visible; otherwise its node must be free of the
// fog-of-war flag.
bool Visible(const Actor& actor)
{
    return !actor.Node || (actor.Node->blockingFlags & kPathBlockFogOfWar) == 0;
}

} // namespace

bool MusicSimulator::HostileNearCrew(float distance) const
{
    if (distance <= 0.0f)
        return false;
    // Squared lengths avoid a square root. A distance of 300 gives a limit of 90000, and an offset
    // of (180, 240) reaches exactly that, which still counts as near.
    const float limit = distance * distance;
    bool near = false;
    for (const uint32_t id : m_world.CrewIds) {
        const Actor* crew = m_world.Registry.FindActor(id);
        if (!crew || crew->RemovalState != 0 || crew->HitPoints <= 0)
            continue;
        m_world.Registry.Actors.ForEach([&](const Actor& other) {
            // The loop over the actors is not cut short, so once one is near this test skips the
            // rest and keeps the result from being overwritten. Actors without a faction are never
            // hostile.
            if (near || other.RemovalState != 0 || other.HitPoints <= 0 || other.Faction.empty() ||
                other.Faction == crew->Faction || !other.Active || !Visible(other))
                return;
            near = (other.Body.GetPosition() - crew->Body.GetPosition()).LengthSquared() <= limit;
        });
        if (near)
            return true;
    }
    return false;
}

bool MusicSimulator::IsCombat() const
{
    const EncounterDefinition* encounter = m_world.CurrentEncounter.get();
    // The actor scan comes last, so it runs only when neither the game state nor the alarm has
    // settled the answer.
    return m_world.GetSession().GetGameState() == GameState::Combat || m_world.AlarmActivated ||
           (encounter && HostileNearCrew(encounter->crossfadeDistance));
}

void MusicSimulator::Play(const std::string& track, float fade, bool loop)
{
    AmbientPlayback& playback = m_world.GetSession().playback;
    // Leaving here keeps a running track from restarting, and it also means that a new fade or
    // loop setting for the same track has no effect.
    if (playback.name.view() == track)
        return;
    // The outgoing name must be saved before the new one overwrites it.
    playback.track = playback.name;
    playback.name = const_string_ref(track);
    playback.duration = std::max(fade, 0.0f);
    playback.elapsed = 0.0f;
    playback.done = false;
    playback.mode = loop ? kLooping : kOnce;
}

void MusicSimulator::UpdateConversationVolume(float dt)
{
    const Constants& constants = Constants::GetDefault();
    GameSession& session = m_world.GetSession();
    const Sequence* head = m_world.FirstUnfinishedSequence();
    float goal = 1.0f;
    if (head && head->GetTypeName() == "conversation")
        goal = m_override.empty() ? constants.musicConversationFactor
                                  : constants.musicOverrideConversationFactor;
    const float fade = constants.musicConversationFadeTime;
    // A fade time of 0 or less jumps straight to the goal and keeps the division below valid.
    if (fade <= 0.0f) {
        session.ambientVolume = goal;
        return;
    }
    const float step = dt / fade;
    // The volume moves linearly and stops at the goal. With a fade of 2 seconds and frames of 0.5,
    // the step is 0.25, so going from 1 to 0.4 passes 0.75 and 0.5.
    session.ambientVolume = goal > session.ambientVolume ? std::min(goal, session.ambientVolume + step)
                                                         : std::max(goal, session.ambientVolume - step);
}

void MusicSimulator::Update(const UpdateInfo& frame)
{
    const Constants& constants = Constants::GetDefault();
    GameSession& session = m_world.GetSession();
    UpdateConversationVolume(frame.dt);
    // This return and the next leave the combat flag and timer as they are, so a pending outro
    // resumes afterwards.
    if (!m_override.empty()) {
        Play(m_override, constants.musicOverrideFadeIn, true);
        return;
    }
    // The victory step writes its track as the session's choice; the ambient player clears it once played.
    if (!session.musicChoice.empty()) {
        Play(session.musicChoice, constants.musicFadeIn, false);
        return;
    }
    const EncounterDefinition* encounter = m_world.CurrentEncounter.get();
    const std::string combat = encounter ? encounter->combatMusic.str() : std::string();
    if (!combat.empty() && IsCombat()) {
        Play(combat, constants.musicCombatIntroFade, true);
        m_combatPlaying = true;
        // Combat that flares up again during the outro restarts the whole delay.
        m_outroTimer = 0.0f;
        return;
    }
    if (m_combatPlaying) {
        m_outroTimer += frame.dt;
        if (m_outroTimer < constants.musicCombatOutroDelay)
            return;
        m_combatPlaying = false;
    }
    // The timer is above 0 here when an outro has just run out, so the outro fade applies to that
    // one switch; clearing it returns later changes to the normal fade.
    const float fade = m_outroTimer > 0.0f ? constants.musicCombatOutroFade : constants.musicFadeIn;
    m_outroTimer = 0.0f;
    const std::string tension = encounter ? encounter->tensionMusic.str() : std::string();
    if (!tension.empty()) {
        Play(tension, fade, true);
        return;
    }
    const TerritoryDefinition* territory =
        TerritoryDefinition::GetTable().FindRecord(session.GetPersistent().Territory);
    if (territory && !territory->Music.empty())
        Play(territory->Music.str(), fade, true);
}

} // namespace vek
