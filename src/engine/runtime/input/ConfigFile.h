#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

// A line-based file of "key = value" lines, built from the bundle's presets and saved as one user file in
// the writable root. Every line is kept, comments and unknown lines included, so a save changes only the
// values that were set. A key line holds exactly one '='; its key and value are trimmed of white space.
// The key "version" is kept and saved but never reported by GetLine. Main thread only.
class ConfigFile
{
public:
    // `path` is the user file relative to the writable root, e.g. "controls.cfg".
    explicit ConfigFile(std::string path);

    // Splits a key line into its trimmed key and value; false for a line without exactly one '='.
    static bool SplitKeyLine(const std::string& line, std::string& key, std::string& value);

    // Rebuilds the lines from the bundle's "Config" files named "default_" + the path's base name + "*.cfg"
    // (not in subfolders), in byte order of their paths, each followed by one empty line. The user file
    // is never read back. Throws CheckReleaseError when a listed preset cannot be read.
    void LoadDefaults();

    // Index of the first key line with the key (trimmed, case-sensitive), its value stored into `value`;
    // -1 and `value` untouched when there is none.
    int32_t Find(const std::string& key, std::string& value) const;
    // Index of the key's key line of that rank (0 = the first), -1 when the key has fewer lines.
    int32_t FindLine(const std::string& key, int32_t occurrence) const;
    // True, with the outputs set, when the index is a key line whose key is not "version".
    bool GetLine(int32_t index, std::string& key, std::string& value) const;
    // Replaces the key's line with "key = value"; a missing key's line is inserted before the line at
    // `insertPosition` (the line count appends), or nothing happens when the position is negative.
    void SetValue(const std::string& key, const std::string& value, int32_t insertPosition);
    // Makes line `index` "key = value"; the line count appends the line.
    void SetLine(int32_t index, const std::string& key, const std::string& value);
    // Writes the lines joined by "\r\n" to the user file. Returns whether that worked; with `commit`, a
    // successful write returns the platform's save result instead.
    bool Save(bool commit) const;

    int32_t GetLineCount() const { return static_cast<int32_t>(m_lines.size()); }
    const std::vector<std::string>& GetLines() const { return m_lines; }

private:
    std::string m_path;
    std::vector<std::string> m_lines; // without line ends
};

} // namespace vek
