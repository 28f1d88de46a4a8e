#pragma once

#include "engine/foundation/containers/Event.h"

#include <array>
#include <cstdint>

namespace vek {

// The application's argument-less events, fired by the platform layer and the options menu. Every event
// guards its handler list itself, so any thread may connect or fire.
class SystemEvents
{
public:
    enum ChannelType : int32_t
    {
        kWillResignActive = 0,
        // Fired right after each other when the application becomes active again.
        kDidBecomeActive = 1,
        kDidBecomeActiveLate = 2,
        kWillTerminate = 3,
        kPlatformStartupFinished = 4,
        // Channels 5 to 7 are unused.
        kControlBindingsChanged = 8,
        kChannelCount = 9,
    };

    SystemEvents(const SystemEvents&) = delete;
    SystemEvents& operator=(const SystemEvents&) = delete;

    // Makes the process-wide instance unless it exists (System::PreInit); it lives until exit.
    static SystemEvents& Create();
    // Null before the first Create.
    static SystemEvents* Instance();

    // Throws CheckReleaseError for a channel outside 0 to 8.
    Event<>& GetChannel(int32_t channel);

private:
    SystemEvents() = default;

    std::array<Event<>, kChannelCount> m_channels;
};

} // namespace vek
