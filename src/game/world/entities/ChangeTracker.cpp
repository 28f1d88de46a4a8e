/*
 * Delays changes: Set stores a slot's value and starts a countdown, and Tick recomputes the result
 * when it ends.
 */
#include "game/world/entities/ChangeTracker.h"

#include <algorithm>

namespace vek {

void ChangeTracker::Init()
{
    *this = ChangeTracker();
}

void ChangeTracker::Clear()
{
    m_value = 0;
    m_slots.fill(0);
}

void ChangeTracker::Set(int slot, int32_t value)
{
    // Repeating a value must not restart the countdown.
    if (m_slots.at(slot) == value)
        return;
    m_slots[slot] = value;
    m_countdown = 2;
}

void ChangeTracker::Tick()
{
    if (m_countdown < 1)
        return;
    if (--m_countdown == 0)
        m_value = std::max({0, m_slots[0], m_slots[1], m_slots[2]});
}

} // namespace vek
