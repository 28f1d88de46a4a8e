#pragma once

#include <string>

namespace assetgen {

// For every "<set folder> <sprite name>" line of the list whose sprite the bundle's set lacks, adds a
// minimal sprite: a "bounds" rectangle and a label part carrying its own name. Sets are created as needed.
bool WriteStubs(const std::string& listFile, const std::string& bundleFolder);

} // namespace assetgen
