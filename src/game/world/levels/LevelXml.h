#pragma once

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <string_view>

// The XML level files (tile sets, patch sets) are read from their bytes, so that a file and an in-memory
// copy go through the same reader.
namespace vek {

// The bundle file's bytes; throws CheckReleaseError "File missing in bundle: <path>" when absent.
std::string ReadBundleFile(const std::string& path);

// Parses the bytes and hands the document element to `read`. Any error, of the parse or of `read`, is
// thrown again as CheckReleaseError "<path>: <message>".
void ReadLevelXml(const std::string& path, std::string_view bytes,
                  const std::function<void(const pugi::xml_node& root)>& read);

} // namespace vek
