/*
 * Hands the registrar one factory per application state id, so a state object is built only when
 * its factory is called.
 */
#include "game/session/states/GameStates.h"

#include "game/menus/frontend/Logos.h"
#include "game/menus/frontend/Menus.h"
#include "game/menus/frontend/StartupNotices.h"
#include "game/session/game/GameTypeRegistrar.h"
#include "game/session/states/Ingame.h"
#include "game/session/states/Intro.h"

#include <memory>

namespace vek {
namespace {

// The lambda captures nothing, so one factory can be called any number of times; each call moves
// its own by-value sender into a new State.
template <class State> System::StateFactory Factory()
{
    return [](System::MessageHandler sendMessage, SystemComponents& components) {
        return std::make_unique<State>(std::move(sendMessage), components);
    };
}

} // namespace

void RegisterGameStates(GameTypeRegistrar& registrar)
{
    registrar.AddState(System::kStateLogos, Factory<Logos>());
    registrar.AddState(System::kStateGamepadInfo, Factory<GamepadInfo>());
    registrar.AddState(System::kStateSaveInfo, Factory<SaveInfo>());
    registrar.AddState(System::kStateIntro, Factory<Intro>());
    Menus::DeclareDebugOptions();
    registrar.AddState(System::kStateMenus, Factory<Menus>());
    registrar.AddState(System::kStateIngame, Factory<Ingame>());
}

} // namespace vek
