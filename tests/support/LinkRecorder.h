#pragma once

#include "engine/foundation/settings/IPlatformServices.h"

#include <memory>
#include <string>
#include <vector>

namespace vek::test {

// Platform services that record the links they are asked to open and open none; they say the links
// opened unless told to fail.
class LinkRecorder : public IPlatformServices
{
public:
    std::string GetPreferredLanguage() const override { return "en"; }
    bool OpenUrl(const std::string& url) override
    {
        links.push_back(url);
        return opens;
    }
    std::shared_ptr<IUserDefaults> GetUserDefaults() override { return nullptr; }

    std::vector<std::string> links;
    bool opens = true;
};

} // namespace vek::test
