#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vek {

// Replaces the file with the bytes so that a crash leaves either the old or the new file: a hidden
// temporary file in the same folder is written, synced and renamed over it, then the folder is synced.
// Creates missing folders. False, with the reason logged, on any failure; the old file is untouched by a
// failure before the rename.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size);

// The temporaries' names are this prefix and six characters, whatever the file's name, so a name of the
// system's full length can be written too.
inline constexpr std::string_view kAtomicWriteTemporaryPrefix = ".atomic-write-";
bool IsAtomicWriteTemporary(std::string_view fileName);
// Removes the temporaries a crash left anywhere below the folder; they are never anyone's file.
void RemoveStaleAtomicWriteTemporaries(const std::string& folder);

inline bool WriteFileAtomically(const std::string& path, const std::string& contents)
{
    return WriteFileAtomically(path, contents.data(), contents.size());
}

} // namespace vek
