#pragma once

#include "engine/foundation/text/const_string_ref.h"

#include <pugixml.hpp>

#include <cstdint>
#include <vector>

namespace vek {

class Random;
class SpawnQuota;

// Which enemies a ship or a reinforcement wave may receive, in what preference and how many of each.
// Filled while its owning definition loads, read-only afterwards.
class SpawnList
{
public:
    struct Entry
    {
        const_string_ref name;  // an actor definition, or a group of actor names
        bool preplaced = false; // satisfied by an actor the patch already placed
        int32_t priority = 0;   // higher is tried first
        int32_t min = 0;        // placed first, without a budget
        int32_t max = 0;        // when above 0, picked at most this often per shared count vector

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // An actor the patch already placed, which a preplaced entry of its name may take instead of a new one.
    struct PreplacedCandidate
    {
        const_string_ref name;
        int32_t recordIndex = 0; // the caller's spawn record
        bool available = true;
    };

    // What picks chose, in pick order.
    struct Selection
    {
        std::vector<const_string_ref> names; // actor definition names
        std::vector<int32_t> preplaced;      // indices into the caller's candidates
        float cost = 0.0f;                   // the actors' summed spawn cost
        int32_t units = 0;

        void Append(const Selection& other);
    };

    // Picks entries, highest priority first and reshuffled after every success, until no entry fits the
    // unit limit and the budget; adds to result and to counts (per entry index, grown as needed) and marks
    // the candidates it used unavailable. The quota may be null. Draws from the generator given.
    void Pick(std::vector<PreplacedCandidate>& candidates, std::vector<int32_t>& counts, int32_t unitLimit,
              Selection& result, SpawnQuota* quota, float budget, Random& random) const;
    // One attempt at one entry: true, adding to result and to its count, when it added something within the
    // unit limit and the budget (a NaN budget fails) and its Max allows. The quota may be null; a failed
    // attempt gives back the units it took.
    bool TryEntry(size_t index, const std::vector<PreplacedCandidate>& candidates,
                  std::vector<int32_t>& counts, int32_t unitLimit, Selection& result, SpawnQuota* quota,
                  float budget) const;
    // The entry's actor, or each member of the group of its name, that has an actor definition and a unit
    // of the quota (null: no quota).
    static void AddByName(const Entry& entry, Selection& result, SpawnQuota* quota);

    // Appends one entry per "Entry" child, in document order; never clears, so a template's entries stay in
    // front. Missing attributes take their defaults.
    void Parse(const pugi::xml_node& element);

    const std::vector<Entry>& GetEntries() const { return m_entries; }

    friend bool operator==(const SpawnList&, const SpawnList&) = default;

private:
    std::vector<Entry> m_entries;
};

} // namespace vek
