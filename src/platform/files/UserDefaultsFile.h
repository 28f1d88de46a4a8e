#pragma once

#include "engine/foundation/settings/IUserDefaults.h"
#include "platform/files/HomeFolder.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace vek {

// The user defaults kept in a settings file: one "key=value" line per key, in key order. A backslash
// escapes a backslash ("\\"), a line feed ("\n"), a carriage return ("\r") and, in keys, '=' ("\="). The
// file is replaced atomically (temporary file, flush, fsync, rename). Main thread only.
class UserDefaultsFile : public IUserDefaults
{
public:
    using GetEnvironment = EnvironmentLookup;

    // Reads the file when it exists; a missing file is a fresh install. An empty path keeps nothing.
    explicit UserDefaultsFile(std::string path);

    // $XDG_CONFIG_HOME/hullbreaker/settings.cfg when that variable holds an absolute path, else
    // <HomeFolder>/.config/hullbreaker/settings.cfg; "" when there is no home folder either.
    static std::string DefaultPath(const GetEnvironment& getEnvironment);

    std::optional<std::string> GetString(const std::string& key) const override;
    void SetString(const std::string& key, const std::string& value) override;
    // Writes the whole file only when a value changed since the last read or write.
    bool Synchronize() override;

    const std::string& GetPath() const { return m_path; }

private:
    void Read();

    std::string m_path;
    std::map<std::string, std::string> m_values;
    bool m_changed = false;
};

} // namespace vek
