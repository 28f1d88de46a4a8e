#include "game/battle/Simulator.h"

#include "engine/runtime/input/UserInput.h"
#include "game/battle/PhysicsSimulator.h"
#include "game/mission/CrewSimulator.h"
#include "game/mission/EncounterSimulator.h"
#include "game/mission/EntitySimulator.h"
#include "game/script/SequenceSimulator.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"

namespace vek {

Simulator::Simulator(World& world, UserInterface&) : m_world(world) {}

Simulator::~Simulator() = default;

void Simulator::CreateSimulators()
{
    m_physics = std::make_unique<PhysicsSimulator>(m_world);
    m_encounters = std::make_unique<EncounterSimulator>();
    m_entities = std::make_unique<EntitySimulator>(m_world);
    m_crew = std::make_unique<CrewSimulator>();
    m_sequences = std::make_unique<SequenceSimulator>(m_world);
}

void Simulator::Update(const UpdateInfo&)
{
    ++updateCount;
}

bool Simulator::HandleInput(UserInput& input)
{
    ++inputCount;
    lastInputPressed = !input.NothingPressed();
    return false;
}

void Simulator::OnBattleStart()
{
    m_world.GetSession().SetGameState(GameState::Roaming);
}

bool Simulator::HasNoBlockingSequence() const
{
    for (const SequencePtr& sequence : m_world.Sequences)
        if (!sequence->Done && blockingKinds.count(sequence->GetTypeName()) != 0)
            return false;
    return true;
}

void Simulator::SaveWorldState(OutputArchive& out) const
{
    m_world.SaveState(out);
    m_entities->SaveEntities(out);
}

void Simulator::LoadWorldState(InputArchive& in, Random& random)
{
    m_world.LoadState(in);
    m_entities->LoadEntities(in, random);
}

} // namespace vek
