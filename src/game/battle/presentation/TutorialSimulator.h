#pragma once

namespace vek {

class Simulator;
class World;
struct UpdateInfo;

// The battle's tutorial popups, hints and prompts. A stand-in until the tutorial exists: it shows none.
class TutorialSimulator
{
public:
    TutorialSimulator(Simulator&, World&) {}

    void Update(const UpdateInfo&) {}
    // When a new campaign's battle starts.
    void OnBattleStart() {}
};

} // namespace vek
