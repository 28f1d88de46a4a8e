/*
 * Checks the command table filled by System::RegisterCommand and read through GetCommands: a
 * repeated name replaces the earlier entry, and iteration follows byte order.
 */
#include "engine/runtime/debug/ConsoleCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

// The table is process-wide: each test uses names of its own.
TEST(ConsoleCommand, RegisteringANameAgainReplacesCountAndHandler)
{
    // The handlers hold this vector by reference, so they may be called only while the test runs.
    std::vector<std::string> calls;
    System::RegisterCommand(
        {"test.replace", 1, [&](const std::vector<std::string>&) { calls.push_back("first"); }});
    System::RegisterCommand({"test.replace", 2, [&](const std::vector<std::string>& arguments) {
                                 calls.push_back(arguments[1]);
                             }});

    const auto& commands = System::GetCommands();
    ASSERT_EQ(commands.count("test.replace"), 1u);
    const ConsoleCommand& command = commands.at("test.replace");
    EXPECT_EQ(command.name, "test.replace");
    EXPECT_EQ(command.argumentCount, 2);
    command.handler({"Key", "value"});
    EXPECT_EQ(calls, std::vector<std::string>{"value"});
}

TEST(ConsoleCommand, TableIsOrderedByNameByteByByte)
{
    for (const char* name : {"test.order.b", "test.order.B", "test.order.a", "test.order.Ab"})
        System::RegisterCommand({name, 0, {}});
    std::vector<std::string> order;
    for (const auto& [name, command] : System::GetCommands()) {
        // Other tests may have added commands, so only names starting with this prefix are
        // compared.
        if (name.rfind("test.order.", 0) == 0)
            order.push_back(name);
    }
    // Capitals have lower byte values than small letters, so "Ab" and "B" come before "a".
    EXPECT_EQ(order,
              (std::vector<std::string>{"test.order.Ab", "test.order.B", "test.order.a", "test.order.b"}));
}

} // namespace
} // namespace vek
