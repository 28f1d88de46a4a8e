/*
 * Cuts, cleans and joins paths purely as text, without touching the disk. The cutting functions
 * search backwards for a separator or dot and copy what lies on one side of it. NormalizePath
 * works in stages that rely on each other: separators are unified first, because its later
 * searches look only for '/'.
 */
#include "engine/foundation/files/PathUtils.h"

#include <algorithm>

namespace vek {

namespace {

constexpr std::string_view kSeparators("/\\", 2);
// What JoinPath trims where the two parts meet; the NUL is part of the set on purpose.
constexpr std::string_view kJoinTrim(" /\\\0", 4);

size_t LastSeparator(std::string_view path)
{
    return path.find_last_of(kSeparators);
}

// Replaces search by its first character until none is left; a replacement can expose a new match at the
// same place ("/././"), hence the rescan from there.
void CollapseUntilGone(std::string& text, std::string_view search)
{
    // The erase keeps the first character of the match, so "a/./b" becomes "a/b" and the kept '/'
    // can start the next match.
    for (size_t at = text.find(search); at != std::string::npos; at = text.find(search, at))
        text.erase(at + 1, search.size() - 1);
}

} // namespace

std::string GetFileName(std::string_view path)
{
    const size_t slash = LastSeparator(path);
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string StripExtension(std::string_view path)
{
    // Searching for dots and separators together tells in one pass whether the last dot belongs to
    // the file name: in "a.b/c" the '/' is found first, so nothing is cut.
    const size_t last = path.find_last_of("./\\");
    if (last == std::string_view::npos || path[last] != '.')
        return std::string(path);
    return std::string(path.substr(0, last));
}

std::string GetBaseName(std::string_view path)
{
    return GetFileName(StripExtension(path));
}

std::string GetDirectoryWithSlash(std::string_view path)
{
    const size_t slash = LastSeparator(path);
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string GetDirectory(std::string_view path)
{
    const size_t slash = LastSeparator(path);
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

void RemoveExtensionInPlace(std::string& path)
{
    const size_t last = path.find_last_of("./\\");
    if (last != std::string::npos && path[last] == '.')
        path.erase(last);
}

std::string GetExtension(std::string_view path)
{
    const size_t dot = path.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

std::string ToForwardSlashes(std::string_view path)
{
    std::string result(path);
    ToForwardSlashesInPlace(result);
    return result;
}

void ToForwardSlashesInPlace(std::string& path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
}

std::string NormalizePath(std::string_view path)
{
    std::string result = ToForwardSlashes(path);
    CollapseUntilGone(result, "/./");
    CollapseUntilGone(result, "//");
    // Each pass removes ".." with the segment before it. In "a/b/../c" dots is 4, first 3 and
    // second 1, so five characters go from index 1 and "a/c" remains. With no earlier segment the
    // cut starts at 0.
    for (size_t dots = result.find(".."); dots != std::string::npos; dots = result.find("..")) {
        size_t start = 0;
        if (dots > 0) {
            const size_t first = result.rfind('/', dots - 1);
            if (first != std::string::npos && first > 0) {
                const size_t second = result.rfind('/', first - 1);
                start = second == std::string::npos ? 0 : second;
            }
        }
        result.erase(start, dots + 2 - start);
    }
    // When only slashes are left, or nothing, the search gives npos and the erase empties the
    // text.
    result.erase(0, result.find_first_not_of('/'));
    return result;
}

std::string JoinPath(std::string_view first, std::string_view second)
{
    const size_t firstEnd = first.find_last_not_of(kJoinTrim);
    first = firstEnd == std::string_view::npos ? std::string_view() : first.substr(0, firstEnd + 1);
    const size_t secondStart = second.find_first_not_of(kJoinTrim);
    second = secondStart == std::string_view::npos ? std::string_view() : second.substr(secondStart);
    if (first.empty())
        return std::string(second);
    std::string result;
    result.reserve(first.size() + 1 + second.size());
    // The '/' is added even when the second part is empty, so "a" joined with "" gives "a/".
    result.append(first).append(1, '/').append(second);
    return result;
}

} // namespace vek
