#pragma once

#include <functional>
#include <string>

namespace vek {

// Reads one environment variable; null when it is unset.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// std::getenv.
const char* ProcessEnvironment(const char* name);

// The home folder of the account running the program, from the password database; "" when it has none.
std::string AccountHomeFolder();

// $HOME when it is set and not empty, else `accountHome()`: the one fallback of the settings and the data
// folder. "" when neither names a folder, which the log hears once per process. Any thread.
std::string HomeFolder(const EnvironmentLookup& getEnvironment,
                       const std::function<std::string()>& accountHome = AccountHomeFolder);

} // namespace vek
