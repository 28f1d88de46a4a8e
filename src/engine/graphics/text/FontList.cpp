/*
 * Reads a font list, one name and file per line with an optional '#' comment, into entries in file
 * order. A bad line adds a message to errors and is skipped, so the remaining fonts still load
 * into the result. Only the limits stop parsing: an oversized text yields no entries, while too
 * many fonts keeps those already read.
 */
#include "engine/graphics/text/FontList.h"

#include "engine/foundation/text/StringUtils.h"

#include <boost/algorithm/string/trim.hpp>
#include <boost/format.hpp>

#include <unordered_map>

namespace vek {

namespace {

// Runs of blanks count as one separator and no empty word is returned, so the caller may read the
// first character of any word.
std::vector<std::string> Words(std::string_view text)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            ++i;
        if (i > start)
            words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

} // namespace

std::vector<FontListEntry> ParseFontList(const std::string& fileName, std::string_view text,
                                         std::vector<std::string>& errors)
{
    std::vector<FontListEntry> entries;
    std::unordered_map<std::string, int32_t> seen;
    int32_t lineNumber = 0;
    auto fail = [&](const std::string& problem) {
        errors.push_back((boost::format("%1%:%2%: %3%") % fileName % lineNumber % problem).str());
    };
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    if (text.size() > kFontListMaxBytes) {
        fail((boost::format("file exceeds limit %1%") % kFontListMaxBytes).str());
        return entries;
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const size_t hash = line.find('#');
        // The text after '#' is kept, trimmed, as the entry's source.
        std::string source =
            hash == std::string_view::npos ? std::string() : std::string(line.substr(hash + 1));
        boost::algorithm::trim(source);
        // Without a '#', hash is npos and substr takes the whole line.
        const std::vector<std::string> words = Words(line.substr(0, hash));
        if (words.empty())
            continue;
        if (words.size() != 2) {
            fail("expected '<name> <file>'");
            continue;
        }
        if (!IsLowerCaseName(words[0])) {
            fail((boost::format("bad font name '%1%'") % words[0]).str());
            continue;
        }
        // A font's file lies in the list's folder or below it.
        const std::string& file = words[1];
        // Any ".." is refused, even inside a name such as "a..b.fnt".
        if (file.front() == '/' || file.find('\\') != std::string::npos ||
            file.find("..") != std::string::npos) {
            fail((boost::format("bad font file '%1%'") % file).str());
            continue;
        }
        // Names are recorded only after the checks above, so a rejected line does not reserve its
        // name. Of two valid lines, the first wins.
        if (!seen.emplace(words[0], lineNumber).second) {
            fail((boost::format("duplicate font name '%1%'") % words[0]).str());
            continue;
        }
        if (entries.size() >= kFontListMaxFonts) {
            fail((boost::format("fonts exceeds limit %1%") % kFontListMaxFonts).str());
            break;
        }
        entries.push_back({words[0], file, std::move(source), lineNumber});
    }
    return entries;
}

} // namespace vek
