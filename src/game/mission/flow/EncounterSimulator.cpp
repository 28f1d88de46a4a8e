#include "game/mission/flow/EncounterSimulator.h"

#include "game/session/game/GameSession.h"
#include "game/world/World.h"

namespace vek {

EncounterSimulator::EncounterSimulator(Simulator&, World& world)
    : m_world(world),
      m_exitConnection(world.MissionExitConfirmed.Connect(this, &EncounterSimulator::OnExitConfirmed))
{
}

void EncounterSimulator::OnExitConfirmed()
{
    GameSession& session = m_world.GetSession();
    if (!m_world.CurrentEncounter || session.colourFadeState != GameSession::kColourFadeNone)
        return;
    session.colourFadeState = GameSession::kColourFadeLeave;
    session.colourFadeRemaining = kExitFadeSeconds;
    session.colourFadeDuration = kExitFadeSeconds;
}

} // namespace vek
