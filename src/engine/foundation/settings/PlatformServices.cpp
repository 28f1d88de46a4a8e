#include "engine/foundation/settings/PlatformServices.h"

#include <chrono>
#include <mutex>

namespace vek {
namespace {

std::mutex g_mutex;
std::shared_ptr<IPlatformServices> g_services;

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
    return std::chrono::duration_cast<Seconds>(sinceEpoch).count() - kReferenceDateUnixSeconds;
}

bool ContinueAfterErrors()
{
    return false;
}

} // namespace vek
