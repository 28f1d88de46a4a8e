#pragma once

#include <array>
#include <cstdint>

namespace vek {

// A lock level fed by three requesters (mission simulators in slot 0, level scripts in 1, the camera in
// 2): a change shows in the value on the second tick after it, as the largest of 0 and the slots.
class ChangeTracker
{
public:
    void Init();
    // The value and the slots back to 0; a running countdown goes on.
    void Clear();
    void Set(int slot, int32_t value);
    // Once per battle update.
    void Tick();

    int32_t GetValue() const { return m_value; }

private:
    int32_t m_countdown = 0;
    int32_t m_value = 0;
    std::array<int32_t, 3> m_slots{};
};

} // namespace vek
