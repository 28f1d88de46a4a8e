#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace vek {

class InputArchive;
class OutputArchive;
struct PersistentHeader;

// The reputation progress of one encounter of the campaign.
struct EncounterProgress
{
    // Shop indices of one-time items already taken.
    std::set<uint32_t> Taken;
    bool Visited = false;
    bool Completed = false;
    // The points the encounter offers.
    int32_t MaxReputation = 0;
    // The best result earned there.
    int32_t Reputation = 0;
};

// By encounter name; an entry is made on first access.
using EncounterProgressMap = std::map<std::string, EncounterProgress, std::less<>>;

void SaveEncounterProgress(const EncounterProgressMap& encounters, OutputArchive& out);
// Replaces the map's content; on failure the map is left partly filled.
void LoadEncounterProgress(EncounterProgressMap& encounters, InputArchive& in);

struct Counter
{
    // Stores the encounter's reputation and moves the header's total by the change.
    static void SetAndAccumulate(EncounterProgress& encounter, int32_t value, PersistentHeader& header);
};

} // namespace vek
