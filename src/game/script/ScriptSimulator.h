#pragma once

namespace vek {

class Simulator;
class World;
struct UpdateInfo;

// Runs the level scripts of the battle's ships. No script node kinds exist yet, so a ship's script graph is
// empty and there is nothing to start or run.
class ScriptSimulator
{
public:
    ScriptSimulator(Simulator&, World&) {}

    // Starts the level script of every tile map.
    void InitLevelScripts() {}
    void Update(const UpdateInfo&) {}
};

} // namespace vek
