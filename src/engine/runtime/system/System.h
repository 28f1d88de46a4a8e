#pragma once

#include "engine/runtime/debug/DebugSwitches.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vek {

struct DrawContext;
struct GameHooks;
struct PlatformComponents;
struct UserInput;

// The engine's top level: process-wide services and the frame the platform layer drives. Main thread only.
// The platform calls PreInit, then Init, then per displayed frame Tick, PreDraw and Draw, then Shutdown.
namespace System {

// Creates the services and arms the state machine so that the second tick creates the first state (the
// logos, or the menus when startInMenus is set) and fades it in. A CheckReleaseError while the services
// are created fails the engine instead of leaving Init.
void Init(std::shared_ptr<PlatformComponents> platformComponents, bool startInMenus,
          const GameHooks& gameHooks);

// dt: seconds since the previous frame.
void Tick(float dt);
// Each takes a fresh context: they put the batches in and scale its frame time by the time switches.
void PreDraw(DrawContext& context);
void Draw(DrawContext& context);

// Joins the worker, deletes the current state and tears the services down.
void Shutdown();

// Fails the engine for the rest of the run and logs the message: from then on no state is called, while
// the frame and its overlays go on.
void ReportError(const std::string& message);
bool IsFailed();
// The first reported error; empty while the engine works.
const std::string& GetFailureMessage();

// Kind of the last input device (9 touch screen, 1 mouse and keyboard).
int32_t GetInputDevice();
bool IsMouseAndKeyboard();

// Connected to the platform input handler's input event by Init.
void OnInput(UserInput& input);

DebugSwitches& GetDebugSwitches();

// What the screen shows, as "key=value" words: "state=" (logos, gamepad_info, save_info, intro, menus,
// ingame, error, or none before the first state), then the game's words.
std::string DescribeScene();

} // namespace System
} // namespace vek
