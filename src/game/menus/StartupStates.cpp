/*
 * Registers a factory for each startup state, so the engine can build one from its id when it is
 * needed.
 */
#include "game/menus/StartupStates.h"

#include "engine/runtime/SystemStates.h"
#include "game/menus/Logos.h"
#include "game/menus/StartupNotices.h"

#include <memory>

namespace vek {
namespace {

// State must be constructible from a message handler and the system components; the lambda
// captures nothing, so a factory depends only on its type.
template <class State> void Register(int32_t id)
{
    System::RegisterState(id, [](System::MessageHandler sendMessage, SystemComponents& components) {
        return std::make_unique<State>(std::move(sendMessage), components);
    });
}

} // namespace

void RegisterStartupStates()
{
    Register<Logos>(System::kStateLogos);
    Register<GamepadInfo>(System::kStateGamepadInfo);
    Register<SaveInfo>(System::kStateSaveInfo);
}

} // namespace vek
