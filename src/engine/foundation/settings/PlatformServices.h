#pragma once

#include "engine/foundation/settings/IPlatformServices.h"

#include <memory>
#include <string>
#include <string_view>

// The engine's way to the platform's services; each answers sensibly when no platform is installed (tests,
// tools), as noted.
namespace vek {

// Replaces the installed services; null uninstalls them.
void SetPlatformServices(std::shared_ptr<IPlatformServices> services);

// "en" without a platform.
std::string GetPreferredLanguage();
// False without a platform.
bool OpenUrl(const std::string& url);
// The links a platform may open: http, https and mailto only, scheme in any case, without control
// characters. The platform refuses every other link; callers may ask first.
bool IsOpenableUrl(std::string_view url);
// Null without a platform: persistent settings are then not kept across runs.
std::shared_ptr<IUserDefaults> GetUserDefaults();

// Seconds of a monotonic clock with an arbitrary origin; for measuring elapsed time.
double GetAbsoluteTime();
// Seconds since 2001-01-01 00:00:00 UTC; seeds the random generator at start-up.
double GetTimeSinceReferenceDate();
// Whether error-level log messages may be ignored instead of switching to the error state: never.
bool ContinueAfterErrors();

} // namespace vek
