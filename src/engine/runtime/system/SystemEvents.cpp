/*
 * Keeps the single SystemEvents object and checks channel numbers before indexing. Create makes
 * the object on its first call, while Instance just looks.
 */
#include "engine/runtime/system/SystemEvents.h"

#include "engine/foundation/settings/CheckReleaseError.h"

#include <memory>
#include <string>

namespace vek {
namespace {

std::unique_ptr<SystemEvents>& GetInstance()
{
    static std::unique_ptr<SystemEvents> instance;
    return instance;
}

} // namespace

SystemEvents& SystemEvents::Create()
{
    std::unique_ptr<SystemEvents>& instance = GetInstance();
    // The constructor is private, which rules out std::make_unique here.
    if (!instance)
        instance.reset(new SystemEvents());
    return *instance;
}

SystemEvents* SystemEvents::Instance()
{
    return GetInstance().get();
}

Event<>& SystemEvents::GetChannel(int32_t channel)
{
    // Channels 5 to 7 pass this check as well.
    VEK_CHECK(channel >= 0 && channel < kChannelCount, "No system event channel " + std::to_string(channel));
    return m_channels[static_cast<size_t>(channel)];
}

} // namespace vek
