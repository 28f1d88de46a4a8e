/*
 * Builds one canonical spelling in a single pass over the bytes, then trims prefix and extension
 * and checks the path segments of what is left.
 */
#include "engine/graphics/textures/TextureName.h"

#include <algorithm>
#include <cctype>

namespace vek {
namespace {

constexpr size_t kMaxNameLength = 255;

bool EndsWithExtension(const std::string& name, std::string_view extension)
{
    return name.size() >= extension.size() &&
           name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
}

} // namespace

std::optional<std::string> NormaliseTextureName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxNameLength)
        return std::nullopt;
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return std::nullopt;
        const char slashed = c == '\\' ? '/' : c;
        // Looks at the output rather than the input, so a mixed run of both slash kinds also
        // shrinks to one.
        if (slashed == '/' && !out.empty() && out.back() == '/')
            continue;
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(slashed))));
    }
    // Only one prefix goes: "././a" becomes "./a", which the segment check below then refuses.
    if (out.starts_with("./"))
        out.erase(0, 2);
    else if (out.starts_with("/"))
        out.erase(0, 1);
    // Both extensions are four bytes long and the name is already lower case here, so "A.PNG"
    // becomes "a".
    if (EndsWithExtension(out, ".png") || EndsWithExtension(out, ".ogt"))
        out.resize(out.size() - 4);
    // Reached by inputs such as "/" or "ui/.png", which have no last segment after the trimming.
    if (out.empty() || out.back() == '/')
        return std::nullopt;
    size_t start = 0;
    while (start <= out.size()) {
        const size_t end = std::min(out.find('/', start), out.size());
        const std::string_view segment(out.data() + start, end - start);
        if (segment == "." || segment == "..")
            return std::nullopt;
        start = end + 1;
    }
    return out;
}

} // namespace vek
