#pragma once

#include <cstddef>
#include <cstdint>

namespace vek {

// How an interactable object is interacted with ("Type" of a game object's "Interactable"): bit flags.
enum InteractionType : uint32_t
{
    kInteractionNone = 0,
    kInteractionTalk = 1,
    kInteractionUse = 2,
    kInteractionDamage = 4,
    kInteractionAuto = 8,
};

// A flag list of "none", "talk", "use", "damage", "auto" separated by ';' or '|'; unknown words add nothing.
uint32_t ParseInteractionTypes(const char* text, size_t length);

} // namespace vek
