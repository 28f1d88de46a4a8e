#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vek {

// A debug command by name ("set", "flushAssets"): the number of arguments it takes and what it does with
// them.
struct ConsoleCommand
{
    using Handler = std::function<void(const std::vector<std::string>& arguments)>;

    std::string name;
    int32_t argumentCount = 0;
    Handler handler;
};

namespace System {

// Stores a copy under its name, replacing a command of the same name. Main thread only.
void RegisterCommand(const ConsoleCommand& command);
// The process-wide table, ordered by name byte by byte; it lives until exit. Main thread only.
const std::map<std::string, ConsoleCommand>& GetCommands();

} // namespace System
} // namespace vek
