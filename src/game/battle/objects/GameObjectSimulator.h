#pragma once

namespace vek {

class GameObject;
class Simulator;
class World;
struct UpdateInfo;
struct UserInput;

// Hits, damage and the rules that keep game objects alive or remove them. A stand-in until those exist.
class GameObjectSimulator
{
public:
    GameObjectSimulator(Simulator&, World&) {}

    void Update(const UpdateInfo&) {}
    bool HandleInput(UserInput&) { return false; }
    // For every game object the entity simulator removes, silently or not.
    void OnObjectDestroyed(GameObject&, bool /*silent*/) {}
};

} // namespace vek
