#pragma once

#include <string>

namespace vek {

class InputArchive;
class OutputArchive;

// A pending request to change or reload the encounter, consumed by the encounter flow.
struct EncounterTrigger
{
    EncounterTrigger() = default;
    EncounterTrigger(std::string encounterName, std::string locationName)
        : encounter(std::move(encounterName)), location(std::move(locationName))
    {
    }

    // An EncounterDefinition name.
    std::string encounter;
    // Where it was requested from; empty for a debug request.
    std::string location;
    // Load it again even when it is the current encounter.
    bool restart = false;
    bool transitionStarted = false;

    void Save(OutputArchive& out) const;
    void Load(InputArchive& in);

    friend bool operator==(const EncounterTrigger&, const EncounterTrigger&) = default;
};

} // namespace vek
