#pragma once

#include <functional>

namespace vek {

class Simulator;
class SpaceGame;
class World;
struct DrawContext;
struct SystemComponents;
struct UpdateInfo;
struct UserInput;

// The battle HUD. Until it exists it shows nothing; tests say whether a modal or a menu screen is open
// and whether it takes the input, and read what it was handed.
class UserInterface
{
public:
    UserInterface(SystemComponents&, World&) {}
    UserInterface(const UserInterface&) = delete;
    UserInterface& operator=(const UserInterface&) = delete;

    void CreateScreens(SpaceGame&, Simulator&) {}

    // Whether the HUD used the input.
    bool HandleInput(UserInput&)
    {
        ++inputCount;
        return takesInput;
    }
    // Opens the pause menu on "cancel_or_pause" when allowed.
    bool HandleCancelOrPause(UserInput&)
    {
        ++pauseChecks;
        return false;
    }
    bool IsModalOpen() const { return modalOpen; }
    bool IsMenuScreenOpen() const { return menuScreenOpen; }
    void RequestBlur() {}
    void Update(const UpdateInfo&) { ++updateCount; }
    void Draw(DrawContext&) { ++drawCount; }
    // The callback runs once a difficulty has been chosen.
    void OpenDifficultyMenu(int mode, std::function<void()> chosen)
    {
        difficultyMode = mode;
        difficultyChosen = std::move(chosen);
    }

    bool modalOpen = false;
    bool menuScreenOpen = false;
    bool takesInput = false;
    int inputCount = 0;
    int pauseChecks = 0;
    int updateCount = 0;
    int drawCount = 0;
    int difficultyMode = -1;
    std::function<void()> difficultyChosen;
};

} // namespace vek
