#pragma once

#include <memory>
#include <set>
#include <string>

namespace vek {

class CrewSimulator;
class EncounterSimulator;
class EntitySimulator;
class InputArchive;
class OutputArchive;
class PhysicsSimulator;
class Random;
class SequenceSimulator;
class UserInterface;
class World;
struct UpdateInfo;
struct UserInput;

// The owner of the battle simulators. Until they exist it keeps the few that the game object reaches,
// and records what the frames hand it.
class Simulator
{
public:
    Simulator(World& world, UserInterface& userInterface);
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;
    ~Simulator();

    // Makes the simulators, in their fixed order.
    void CreateSimulators();

    void Update(const UpdateInfo& frame);
    // Whether the simulators used the input.
    bool HandleInput(UserInput& input);
    // The session roams.
    void OnBattleStart();
    // False while an unfinished sequence of a blocking kind is pending. "endGame" must never block: the
    // finale's save waits for it.
    bool HasNoBlockingSequence() const;

    // The world's own record, then its entity list.
    void SaveWorldState(OutputArchive& out) const;
    // The loaded entities are made with the generator. Throws InputArchive::CorruptData.
    void LoadWorldState(InputArchive& in, Random& random);

    PhysicsSimulator& GetPhysicsSimulator() const { return *m_physics; }
    EncounterSimulator& GetEncounterSimulator() const { return *m_encounters; }
    EntitySimulator& GetEntitySimulator() const { return *m_entities; }
    CrewSimulator& GetCrewSimulator() const { return *m_crew; }
    SequenceSimulator& GetSequenceSimulator() const { return *m_sequences; }

    // The sequence kinds that hold the autosave back.
    std::set<std::string> blockingKinds;
    int updateCount = 0;
    int inputCount = 0;
    // Whether the last input handed in had anything pressed.
    bool lastInputPressed = false;

private:
    World& m_world;
    std::unique_ptr<PhysicsSimulator> m_physics;
    std::unique_ptr<EncounterSimulator> m_encounters;
    std::unique_ptr<EntitySimulator> m_entities;
    std::unique_ptr<CrewSimulator> m_crew;
    std::unique_ptr<SequenceSimulator> m_sequences;
};

} // namespace vek
