#pragma once

#include <cstddef>
#include <cstdint>

namespace vek {

// What a thing is, for what it collides with or damages: bit flags of a 32-bit mask.
enum ObjectKind : uint32_t
{
    kObjectKindNone = 0,
    kObjectKindActor = 1,
    kObjectKindHanging = 2,
    kObjectKindDoor = 4,
    kObjectKindLadder = 8,
    kObjectKindInteraction = 16,
    kObjectKindBackgroundObject = 32,
    kObjectKindCoverSoft = 64,
    kObjectKindCoverHard = 128,
    kObjectKindCover = kObjectKindCoverSoft | kObjectKindCoverHard,
    kObjectKindDebris = 512,
    kObjectKindInterior = 1024,
    kObjectKindInteractable = 2048,
    kObjectKindFlammable = 4096,
    kObjectKindHat = 65536,
    kObjectKindShield = 131072,
};

// Words ("actor", "cover", ...) separated by ';' or '|', each trimmed of spaces and tabs, ORed together.
// Exact, case-sensitive; an unknown word or empty item adds nothing, so this never fails.
uint32_t ParseObjectKindMask(const char* text, size_t length);

} // namespace vek
