#pragma once

#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/BlurScreen.h"
#include "engine/ui/menus/MenuItemFactory.h"
#include "game/menus/GameWidgetTypes.h"
#include "game/session/game/GameTypeRegistrar.h"
#include "game/space/SpaceGame.h"

#include "ActorSimulatorFixture.h"

#include <memory>

namespace vek::test {

// The battle with the HUD's screens made before the simulators, as the game makes them, so that what the
// battle shows on the HUD reaches its screens (the action bar, the button hints).
class ScreensFixture : public ActorSimulatorFixture
{
protected:
    void MakeScreens() override
    {
        MenuItemFactory::RegisterBuiltins();
        RegisterGameWidgetTypes(EngineRegistrar());
        BlurScreen::Create();
        spaceGame = std::make_unique<SpaceGame>(m_components, *session);
        hud->CreateScreens(*spaceGame, *simulator);
    }
    void TearDown() override
    {
        simulator.reset();
        hud.reset();
        spaceGame.reset();
        BlurScreen::Destroy();
        ActorSimulatorFixture::TearDown();
    }
    // One frame as the game runs it: the HUD and then the battle get the input, then both update.
    void Play(UserInput& input, float dt = 1.0f / 60.0f)
    {
        if (hud->HandleInput(input))
            input.ConsumeAll();
        simulator->HandleInput(input);
        Frame(dt);
        hud->Update(UpdateInfo{dt, m_time, false});
    }
    void Play()
    {
        UserInput idle;
        Play(idle);
    }

    std::unique_ptr<SpaceGame> spaceGame;
};

} // namespace vek::test
