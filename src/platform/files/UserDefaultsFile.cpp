/*
 * Keeps settings as strings in a sorted map that is loaded once, in the constructor, and saved on
 * request. SetString changes memory and marks it as changed; Synchronize writes the whole map when
 * that mark is set. Escape and ParseLine are inverse to each other, so text with line breaks or
 * equals signs survives a save and a load.
 */
#include "platform/files/UserDefaultsFile.h"

#include "engine/foundation/files/AtomicFileWrite.h"
#include "engine/foundation/settings/LogHandler.h"
#include "game/session/saves/BuildVersion.h"
#include "platform/files/HomeFolder.h"

#include <fstream>
#include <sstream>

namespace vek {
namespace {

std::string Escape(const std::string& text, bool isKey)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case '=':
            // A value may keep a bare '=', because ParseLine splits at the first unescaped one and
            // takes later ones as text.
            escaped += isKey ? "\\=" : "=";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// Splits a line at its first unescaped '='; false when it has none.
bool ParseLine(const std::string& line, std::string& key, std::string& value)
{
    // Characters go to the key until the split and then to the value: a\=b=c=d gives key "a=b" and
    // value "c=d".
    std::string* target = &key;
    bool split = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '=' && !split) {
            split = true;
            target = &value;
            continue;
        }
        // A backslash that ends the line has nothing to escape and is kept as it stands.
        if (c == '\\' && i + 1 < line.size()) {
            c = line[++i];
            // Any other escaped character stands for itself, which covers both the backslash and
            // '='.
            c = c == 'n' ? '\n' : c == 'r' ? '\r' : c;
        }
        *target += c;
    }
    return split;
}

} // namespace

UserDefaultsFile::UserDefaultsFile(std::string path) : m_path(std::move(path))
{
    Read();
}

std::string UserDefaultsFile::DefaultPath(const GetEnvironment& getEnvironment)
{
    const char* configHome = getEnvironment("XDG_CONFIG_HOME");
    if (configHome && configHome[0] == '/')
        return std::string(configHome) + "/" + GetApplicationTitle() + "/settings.cfg";
    const std::string home = HomeFolder(getEnvironment);
    return home.empty() ? std::string() : home + "/.config/" + GetApplicationTitle() + "/settings.cfg";
}

std::optional<std::string> UserDefaultsFile::GetString(const std::string& key) const
{
    const auto found = m_values.find(key);
    if (found == m_values.end())
        return std::nullopt;
    return found->second;
}

void UserDefaultsFile::SetString(const std::string& key, const std::string& value)
{
    // try_emplace leaves an existing value alone, so `inserted` is reused to mean that the map now
    // differs. Setting the same value again causes no write.
    auto [position, inserted] = m_values.try_emplace(key, value);
    if (!inserted && position->second != value) {
        position->second = value;
        inserted = true;
    }
    m_changed = m_changed || inserted;
}

bool UserDefaultsFile::Synchronize()
{
    if (!m_changed)
        return true;
    if (m_path.empty())
        return false; // the missing home folder was logged when the path was looked up
    std::string contents;
    for (const auto& [key, value] : m_values)
        contents += Escape(key, true) + "=" + Escape(value, false) + "\n";
    // After a failed write m_changed stays set, so the next call tries again.
    if (!WriteFileAtomically(m_path, contents))
        return false;
    m_changed = false;
    return true;
}

void UserDefaultsFile::Read()
{
    if (m_path.empty())
        return;
    std::ifstream file(m_path, std::ios::binary);
    if (!file)
        return;
    std::string line;
    while (std::getline(file, line)) {
        // A carriage return inside a value is saved as an escape, so a raw one at the end belongs
        // to the line break.
        if (!line.empty() && line.back() == '\r')
            line.pop_back(); // a line end written by another editor
        std::string key;
        std::string value;
        // Lines without '=' are skipped and so vanish at the next save. Of two lines with the same
        // key the later wins. Filling the map directly leaves m_changed false.
        if (ParseLine(line, key, value))
            m_values[key] = value;
    }
    // Reaching the end of the file does not set bad(); only a failed read does.
    if (file.bad())
        LogHandler::Log(LogChannel::kFiles, LogHandler::kError, "Could not read settings file " + m_path);
}

} // namespace vek
