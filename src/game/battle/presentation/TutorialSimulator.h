#pragma once

#include <string>
#include <vector>

namespace vek {

class Actor;
class Simulator;
class World;
struct UpdateInfo;

// The battle's tutorial popups, hints and prompts. A stand-in until the tutorial exists: it keeps the
// names of the popups asked for and shows none.
class TutorialSimulator
{
public:
    TutorialSimulator(Simulator&, World&) {}

    void Update(const UpdateInfo&) {}
    // When a new campaign's battle starts.
    void OnBattleStart() {}
    // The popup for the actor.
    void ShowPopup(const std::string& name, const Actor&) { shownPopups.push_back(name); }

    std::vector<std::string> shownPopups;
};

} // namespace vek
