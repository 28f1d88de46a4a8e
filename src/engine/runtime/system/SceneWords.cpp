/*
 * Builds the scene description from the engine's state word and, after one space, the words of the
 * game's hook. The hook is skipped once the engine has failed, and an empty answer adds no
 * trailing space.
 */
#include "engine/runtime/system/GameHooks.h"
#include "engine/runtime/system/System.h"
#include "engine/runtime/system/SystemStates.h"
#include "engine/runtime/system/SystemVariables.h"

#include <string>

namespace vek::System {
namespace {

const char* StateWord(int32_t id)
{
    // Indexed by state id, so the order here must follow the ids; an id outside the range gives
    // "none".
    static constexpr const char* kWords[] = {"logos", "gamepad_info", "save_info", "intro",
                                             "menus", "ingame",       "error"};
    return id >= kStateLogos && id <= kStateError ? kWords[id] : "none";
}

} // namespace

std::string DescribeScene()
{
    detail::SystemVariables& v = detail::GetSystemVariables();
    // A failed engine calls no state: its screen is the failure's.
    const int32_t id = v.failed ? kStateError : v.currentStateId;
    std::string words = std::string("state=") + StateWord(id);
    if (!v.failed && v.gameHooks.describeScene) {
        const std::string game = v.gameHooks.describeScene(v.currentState.get());
        if (!game.empty())
            words += ' ' + game;
    }
    return words;
}

} // namespace vek::System
