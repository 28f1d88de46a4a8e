#pragma once

#include <string>
#include <string_view>

// Path text operations. Both '/' and '\' separate folders unless a function says otherwise. Pure functions:
// safe on any thread; every input, including empty text, gives a defined result.
namespace vek {

// The part after the last separator; the whole path when there is none.
std::string GetFileName(std::string_view path);
// Cuts from the final '.' when that '.' comes after the last separator; else the path unchanged.
std::string StripExtension(std::string_view path);
// The file name without folder and extension.
std::string GetBaseName(std::string_view path);
// Up to and including the last separator; empty when there is none.
std::string GetDirectoryWithSlash(std::string_view path);
// Up to, not including, the last separator; empty when there is none.
std::string GetDirectory(std::string_view path);
void RemoveExtensionInPlace(std::string& path);
// The text after the last '.' anywhere in the path, so a dotted folder name counts; empty when none.
std::string GetExtension(std::string_view path);

std::string ToForwardSlashes(std::string_view path);
void ToForwardSlashesInPlace(std::string& path);

// Forward slashes, no "." or empty segments, ".." folded into the segment before it, no leading '/'.
std::string NormalizePath(std::string_view path);
// One '/' between the parts after trimming spaces, slashes and NULs where they meet; the second part alone
// when the first is then empty. Separators inside the parts are kept as they are.
std::string JoinPath(std::string_view first, std::string_view second);

} // namespace vek
