#pragma once

#include <cstdint>
#include <functional>

namespace vek {
namespace System {

// A request from a state, or the game, to switch application states.
struct SystemMessage
{
    // 0 next state, 1 switch with a fade, 2 switch at once, 3 restart the current state, 4 end the program
    // (the platform's quit hook).
    int32_t kind = 0;
    // Kinds 1 and 2 read the low 32 bits as a signed state id.
    int64_t id = 0;
};

// How a state sends System a message; always returns 0.
using MessageHandler = std::function<int(const SystemMessage& message)>;

} // namespace System
} // namespace vek
