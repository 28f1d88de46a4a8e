#pragma once

#include <optional>
#include <string>

namespace vek {

// The platform's store of user defaults: one text per key, kept across runs. The settings store keeps its
// persistent settings here. Main thread only.
class IUserDefaults
{
public:
    virtual ~IUserDefaults() = default;

    // The text stored under the key, if any.
    virtual std::optional<std::string> GetString(const std::string& key) const = 0;
    // Takes effect in the store at once; kept across runs after Synchronize.
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    // Writes what changed since the last synchronisation; false when it could not be kept.
    virtual bool Synchronize() = 0;
};

} // namespace vek
