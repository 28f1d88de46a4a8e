#pragma once

#include "engine/foundation/const_string_ref.h"

#include <pugixml.hpp>

#include <cstdint>
#include <vector>

namespace vek {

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

    // Appends one entry per "Entry" child, in document order; never clears, so a template's entries stay in
    // front. Missing attributes take their defaults.
    void Parse(const pugi::xml_node& element);

    const std::vector<Entry>& GetEntries() const { return m_entries; }

    friend bool operator==(const SpawnList&, const SpawnList&) = default;

private:
    std::vector<Entry> m_entries;
};

} // namespace vek
