#pragma once

#include "engine/foundation/settings/IPlatformServices.h"
#include "platform/files/UserDefaultsFile.h"

#include <memory>
#include <string>

namespace vek {

// The platform services on a Linux desktop: the settings file as user defaults, the language of the locale
// environment, and links handed to xdg-open.
class LinuxPlatformServices : public IPlatformServices
{
public:
    // Reads the settings file at UserDefaultsFile::DefaultPath of the process environment, and removes the
    // temporaries interrupted writes left in its folder. The platform makes it once, at start-up.
    LinuxPlatformServices();

    std::string GetPreferredLanguage() const override;
    bool OpenUrl(const std::string& url) override;
    std::shared_ptr<IUserDefaults> GetUserDefaults() override { return m_userDefaults; }

private:
    std::shared_ptr<UserDefaultsFile> m_userDefaults;
};

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty, cut before its first '_', '.' or
// '@'; "en" when none names a language (the "C" and "POSIX" locales name none).
std::string PreferredLanguageFrom(const UserDefaultsFile::GetEnvironment& getEnvironment);

// Starts the program (found on PATH) with the one argument, without a shell, and reaps it in the
// background; false when it could not be started.
bool LaunchDetached(const std::string& program, const std::string& argument);

} // namespace vek
