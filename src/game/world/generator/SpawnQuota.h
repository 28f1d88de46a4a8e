#pragma once

#include "engine/foundation/text/const_string_ref.h"

#include <cstdint>
#include <unordered_map>

namespace vek {

class SpawnCounter;

// The units of each actor definition one wave may still spawn: a name starts at what the world's counter
// allows (no parent) and loses a unit per grant. Lives for one wave; the counter must outlive it.
class SpawnQuota
{
public:
    explicit SpawnQuota(const SpawnCounter& counter) : m_counter(counter) {}

    // Takes one unit of the actor; false, taking nothing, when none is left.
    bool Take(const_string_ref actorName);
    // Gives back a unit taken for a pick that failed.
    void Return(const_string_ref actorName);

private:
    int32_t& RemainingOf(const_string_ref actorName);

    const SpawnCounter& m_counter;
    std::unordered_map<const_string_ref, int32_t> m_remaining;
};

} // namespace vek
