/*
 * Keeps a config as an ordered list of raw text lines and edits single "key = value" lines in
 * place, so comments, blank lines and order survive. Lookups go through SplitKeyLine, which
 * decides what counts as a setting; the line indices they return are what GetLine and SetLine
 * take. An insertion shifts later indices, so look them up again afterwards.
 */
#include "engine/runtime/input/ConfigFile.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/files/PathUtils.h"

#include <boost/algorithm/string/join.hpp>
#include <boost/algorithm/string/trim.hpp>
#include <boost/format.hpp>

#include <algorithm>

namespace vek {

// Needs exactly one '=': "a = b" gives "a" and "b", while "a=b=c" is refused. On false, key and
// value are left untouched.
bool ConfigFile::SplitKeyLine(const std::string& line, std::string& key, std::string& value)
{
    const size_t equals = line.find('=');
    if (equals == std::string::npos || line.find('=', equals + 1) != std::string::npos)
        return false;
    key = boost::algorithm::trim_copy(line.substr(0, equals));
    value = boost::algorithm::trim_copy(line.substr(equals + 1));
    return true;
}

ConfigFile::ConfigFile(std::string path) : m_path(std::move(path)) {}

void ConfigFile::LoadDefaults()
{
    m_lines.clear();
    std::vector<std::string> presets;
    const std::string pattern = "default_" + GetBaseName(m_path) + "*.cfg";
    FileHandler::FindFiles("Config", pattern.c_str(), presets, true, FileHandler::kBundle);
    // Sorting makes the order independent of the file search. It matters because Find takes the
    // first match, so the earlier preset wins when a key repeats.
    std::sort(presets.begin(), presets.end());
    for (const std::string& preset : presets) {
        std::vector<std::string> lines;
        FileHandler::ReadLines(preset, lines, FileHandler::kBundle, true);
        m_lines.insert(m_lines.end(), lines.begin(), lines.end());
        // A blank line separates one preset from the next.
        m_lines.emplace_back();
    }
}

// Returns the line's index, or -1 with value unchanged.
int32_t ConfigFile::Find(const std::string& key, std::string& value) const
{
    const int32_t index = FindLine(key, 0);
    if (index >= 0) {
        std::string lineKey;
        SplitKeyLine(m_lines[size_t(index)], lineKey, value);
    }
    return index;
}

int32_t ConfigFile::FindLine(const std::string& key, int32_t occurrence) const
{
    const std::string wanted = boost::algorithm::trim_copy(key);
    std::string lineKey;
    std::string lineValue;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        // The count goes down only on lines whose key matches, so occurrence 0 finds the first
        // match and 1 the second.
        if (SplitKeyLine(m_lines[i], lineKey, lineValue) && lineKey == wanted && occurrence-- == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool ConfigFile::GetLine(int32_t index, std::string& key, std::string& value) const
{
    if (index < 0 || index >= GetLineCount())
        return false;
    std::string lineKey;
    std::string lineValue;
    // The "version" line is reported like a line without a setting, so callers walking the lines
    // skip it.
    if (!SplitKeyLine(m_lines[size_t(index)], lineKey, lineValue) || lineKey == "version")
        return false;
    key = std::move(lineKey);
    value = std::move(lineValue);
    return true;
}

void ConfigFile::SetValue(const std::string& key, const std::string& value, int32_t insertPosition)
{
    const int32_t found = FindLine(key, 0);
    if (found >= 0) {
        SetLine(found, key, value);
        return;
    }
    // A negative position means change an existing key only; a missing one isn't added.
    if (insertPosition < 0)
        return;
    VEK_CHECK(insertPosition <= GetLineCount(),
              (boost::format("Config line %1% is past the end of '%2%'") % insertPosition % m_path).str());
    m_lines.insert(m_lines.begin() + insertPosition, key + " = " + value);
}

// An index equal to the line count appends. Otherwise the whole line is replaced, including its
// old spacing.
void ConfigFile::SetLine(int32_t index, const std::string& key, const std::string& value)
{
    VEK_CHECK(index >= 0 && index <= GetLineCount(),
              (boost::format("Config line %1% is past the end of '%2%'") % index % m_path).str());
    if (index == GetLineCount())
        m_lines.push_back(key + " = " + value);
    else
        m_lines[size_t(index)] = key + " = " + value;
}

bool ConfigFile::Save(bool commit) const
{
    // Lines are joined, not terminated, so the last one gets no line break of its own.
    if (!FileHandler::WriteStringToFile(m_path, boost::algorithm::join(m_lines, "\r\n"),
                                        FileHandler::kUserData))
        return false;
    // Without commit, a successful write is enough; with it, the save result must be non-zero too.
    return !commit || FileHandler::GetSaveResult() != 0;
}

} // namespace vek
