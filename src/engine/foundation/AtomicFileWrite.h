#pragma once

#include <cstddef>
#include <string>

namespace vek {

// Replaces the file with the bytes so that a crash leaves either the old or the new file: a hidden
// temporary file in the same folder is written, synced and renamed over it, then the folder is synced.
// Creates missing folders. False, with the reason logged and the old file untouched, on any failure.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size);

inline bool WriteFileAtomically(const std::string& path, const std::string& contents)
{
    return WriteFileAtomically(path, contents.data(), contents.size());
}

} // namespace vek
