#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vek {

// The battle owner's steps in the order it takes them, noted for tests; notes nothing until it is handed
// a list.
class SimulatorTrace
{
public:
    void Record(std::vector<std::string>* steps) { m_steps = steps; }
    void Note(const char* step)
    {
        if (m_steps)
            m_steps->emplace_back(step);
    }
    void Note(std::string step)
    {
        if (m_steps)
            m_steps->push_back(std::move(step));
    }

private:
    std::vector<std::string>* m_steps = nullptr;
};

} // namespace vek
