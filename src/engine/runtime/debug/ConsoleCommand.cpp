/*
 * Holds the console commands in one table, built on first use so that registering during static
 * initialisation works too.
 */
#include "engine/runtime/debug/ConsoleCommand.h"

namespace vek::System {
namespace {

std::map<std::string, ConsoleCommand>& CommandTable()
{
    static std::map<std::string, ConsoleCommand> table;
    return table;
}

} // namespace

void RegisterCommand(const ConsoleCommand& command)
{
    CommandTable().insert_or_assign(command.name, command);
}

const std::map<std::string, ConsoleCommand>& GetCommands()
{
    return CommandTable();
}

} // namespace vek::System
