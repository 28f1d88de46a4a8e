#pragma once

#include "engine/foundation/settings/IUserDefaults.h"

#include <memory>
#include <string>

namespace vek {

// The small services the engine asks of the platform it runs on. The platform layer installs its
// implementation at launch (SetPlatformServices), before the engine starts.
class IPlatformServices
{
public:
    virtual ~IPlatformServices() = default;

    // A language code such as "en".
    virtual std::string GetPreferredLanguage() const = 0;
    // Opens a link in the system's browser or mail program; false when refused or not started.
    virtual bool OpenUrl(const std::string& url) = 0;
    // The store the settings keep their persistent values in; shared with the settings store.
    virtual std::shared_ptr<IUserDefaults> GetUserDefaults() = 0;
};

} // namespace vek
