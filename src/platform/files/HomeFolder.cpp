/*
 * Finds the home folder from the environment, and from the account's password entry when HOME is
 * unset or empty.
 */
#include "platform/files/HomeFolder.h"

#include "engine/foundation/settings/LogHandler.h"

#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <vector>

namespace vek {

const char* ProcessEnvironment(const char* name)
{
    return std::getenv(name);
}

std::string AccountHomeFolder()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit, and the buffer then gets 16384 bytes.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is no error: the call returns 0 and leaves `found` null, so both are
    // tested.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir)
        return std::string();
    return found->pw_dir;
}

std::string HomeFolder(const EnvironmentLookup& getEnvironment,
                       const std::function<std::string()>& accountHome)
{
    const char* home = getEnvironment("HOME");
    if (home && *home)
        return home;
    std::string account = accountHome();
    static std::atomic<bool> reported{false};
    // The exchange comes last, so the flag is spent only on a real failure and one thread alone
    // logs it.
    if (account.empty() && !reported.exchange(true)) {
        LogHandler::Log(LogChannel::kFiles, LogHandler::kWarning,
                        "No home folder: HOME is not set and the account has none, so settings and "
                        "progress are kept only where XDG_CONFIG_HOME and XDG_DATA_HOME point");
    }
    return account;
}

} // namespace vek
