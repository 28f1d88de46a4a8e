/*
 * Forwards language, link and user-defaults requests to a replaceable platform object and reads
 * the clocks from the standard library. A forwarding call takes a shared copy of the object under
 * the lock and uses it after release, so a replacement on another thread cannot destroy it in the
 * middle of the call.
 */
#include "engine/foundation/settings/PlatformServices.h"

#include <cctype>
#include <chrono>
#include <mutex>

namespace vek {
namespace {

std::mutex g_mutex;
std::shared_ptr<IPlatformServices> g_services;

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Only the text is lowered, so the prefix must be given in lower case. The cast is needed
        // because std::tolower is undefined for negative values.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

std::shared_ptr<IPlatformServices> GetServices()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_services;
}

// 2001-01-01 00:00:00 UTC in seconds since the Unix epoch.
constexpr double kReferenceDateUnixSeconds = 978307200.0;

} // namespace

void SetPlatformServices(std::shared_ptr<IPlatformServices> services)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_services = std::move(services);
}

std::string GetPreferredLanguage()
{
    const auto services = GetServices();
    return services ? services->GetPreferredLanguage() : "en";
}

bool OpenUrl(const std::string& url)
{
    const auto services = GetServices();
    return services && services->OpenUrl(url);
}

bool IsOpenableUrl(std::string_view url)
{
    for (char c : url) {
        // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and
        // count as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    }
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://") ||
           StartsWithNoCase(url, "mailto:");
}

std::shared_ptr<IUserDefaults> GetUserDefaults()
{
    const auto services = GetServices();
    return services ? services->GetUserDefaults() : nullptr;
}

double GetAbsoluteTime()
{
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double GetTimeSinceReferenceDate()
{
    using Seconds = std::chrono::duration<double>;
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // Follows the wall clock, so it can jump when the system time is set. A Unix time of 978307260
    // gives 60; times before 2001 give negative values.
    return std::chrono::duration_cast<Seconds>(sinceEpoch).count() - kReferenceDateUnixSeconds;
}

bool ContinueAfterErrors()
{
    return false;
}

} // namespace vek
