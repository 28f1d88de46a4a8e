#pragma once

#include <cstdint>
#include <string_view>

namespace vek {

class World;

// The level category a won mission's experience goes to.
inline constexpr const char* kUpgradesCategory = "upgrades";

// Each selected crew member's part of the total, rounded; nothing without a selected crew member.
int32_t ExperienceShare(int32_t total, size_t selectedCrew);

struct CrewGain
{
    // The crew member fought in the battle world; only then is the gain stored.
    bool present = false;
    int32_t gain = 0;
};

// The share times the "ExpMultiplier" of each of the battle's crew actors of that name, rounded each time.
CrewGain GetCrewGain(const World& world, std::string_view crewName, int32_t share);

// Adds each present selected crew member's gain to its stored "upgrades" experience.
void GrantCrewExperience(World& world, int32_t share);

} // namespace vek
