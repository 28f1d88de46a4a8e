#pragma once

#include "engine/ui/menus/MenuComponents.h"

namespace vek {

class Simulator;
class UserInterface;
class World;
struct SystemComponents;

// The components of every battle HUD screen and every menu the HUD opens: the engine's services with the
// HUD's click and cancel cues, and the battle they show. The HUD owns it; the references outlive it.
struct GameUIComponents : MenuComponents
{
    GameUIComponents(const SystemComponents& services, World& world, Simulator& simulator,
                     UserInterface& userInterface);

    // The HUD's components behind a menu's context; null for any other context, so that a HUD widget
    // placed in a front-end layout finds no battle and stays empty.
    static GameUIComponents* From(MenuComponents* context);

    World& world;
    Simulator& simulator;
    UserInterface& userInterface;
};

} // namespace vek
