#pragma once

#include <string>

namespace vek {

// Replaces the file with the contents so that a crash leaves either the old or the new file: a temporary
// file in the same folder is written, flushed, synced and renamed over it. Creates missing folders. False,
// with the reason logged and the old file untouched, on any failure.
bool WriteFileAtomically(const std::string& path, const std::string& contents);

} // namespace vek
