#pragma once

#include <cstdint>
#include <string>

namespace vek {

// A named debug toggle or button in a group ("system", "perf", "audio", "game", ...). Subsystems declare
// their options as they start; nothing collects the descriptors yet, so a declaration builds one and drops
// it, and the switch it names keeps its initial value until a debug menu lists them.
class DebugOption
{
public:
    enum KindType : int32_t
    {
        kToggle = 0,
        kButton = 1,
    };

    DebugOption(int32_t kind, std::string name, std::string group);

    int32_t GetKind() const { return m_kind; }
    const std::string& GetName() const { return m_name; }
    const std::string& GetGroup() const { return m_group; }

private:
    int32_t m_kind;
    std::string m_name;
    std::string m_group;
};

namespace System {

// The engine's own options: the time controls, the resets, the log and performance views.
void DeclareDebugOptions();

} // namespace System
} // namespace vek
