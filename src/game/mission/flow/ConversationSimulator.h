#pragma once

#include <cstdint>

namespace vek {

class Simulator;
class World;
struct UpdateInfo;
struct UserInput;

// Plays the battle's conversations. A stand-in until conversations exist: none starts.
class ConversationSimulator
{
public:
    ConversationSimulator(Simulator&, World&) {}

    // At the camera's time factor.
    void Update(const UpdateInfo&, float /*timeFactor*/) {}
    bool HandleInput(UserInput&) { return false; }
    // The debug menu's conversation test, by list index.
    void SetTestCharacter(int32_t /*index*/) {}
    void SetTestEncounter(int32_t /*index*/) {}
};

} // namespace vek
