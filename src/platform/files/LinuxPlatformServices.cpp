/*
 * Supplies the settings store, the preferred language and link opening on Linux. The constructor
 * loads the settings file and clears leftovers in its folder. The language is worked out from
 * locale variables on each call, and a link that passes the check goes to a separate program.
 */
#include "platform/files/LinuxPlatformServices.h"

#include "engine/foundation/files/AtomicFileWrite.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/PlatformServices.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace vek {

LinuxPlatformServices::LinuxPlatformServices()
    : m_userDefaults(std::make_shared<UserDefaultsFile>(UserDefaultsFile::DefaultPath(ProcessEnvironment)))
{
    const std::string& path = m_userDefaults->GetPath();
    if (path.empty())
        return;
    LogHandler::Log(LogChannel::kFiles, LogHandler::kInfo, "Settings file: " + path);
    // A write of the settings cut short leaves its temporary beside the file; nothing else would remove it.
    RemoveStaleAtomicWriteTemporaries(std::filesystem::path(path).parent_path().string());
}

std::string LinuxPlatformServices::GetPreferredLanguage() const
{
    return PreferredLanguageFrom(ProcessEnvironment);
}

bool LinuxPlatformServices::OpenUrl(const std::string& url)
{
    if (!IsOpenableUrl(url)) {
        LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning, "Refused to open the link " + url);
        return false;
    }
    // True means that xdg-open was started, not that the link was shown.
    return LaunchDetached("xdg-open", url);
}

std::string PreferredLanguageFrom(const UserDefaultsFile::GetEnvironment& getEnvironment)
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getEnvironment(name);
        if (!value || value[0] == '\0')
            continue;
        const std::string locale(value);
        // "de_DE.UTF-8" gives "de" and "C.UTF-8" gives "C"; a value with none of these marks is
        // kept whole.
        const std::string language = locale.substr(0, locale.find_first_of("_.@"));
        // Stops instead of trying the next name, since the first variable set decides: LC_ALL=C
        // with LANG=de_DE gives "en".
        if (language.empty() || language == "C" || language == "POSIX")
            break;
        return language;
    }
    return "en";
}

bool LaunchDetached(const std::string& program, const std::string& argument)
{
    // argv takes pointers to writable characters, so the constant strings are copied first.
    std::string programArgument = program;
    std::string urlArgument = argument;
    char* argv[] = {programArgument.data(), urlArgument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, which is why strerror gets `error` and not
    // errno.
    const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        LogHandler::Log(LogChannel::kSystem, LogHandler::kError,
                        "Could not start " + program + ": " + std::strerror(error));
        return false;
    }
    // The program may run for long (a browser); waiting for it elsewhere leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

} // namespace vek
