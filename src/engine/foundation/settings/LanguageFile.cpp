/*
 * Turns the lines of a language file into table entries. Each line is filtered, split at tabs,
 * unescaped and interned before it is added. The split fields are views into the line, so they are
 * used up before the next line is taken.
 */
#include "engine/foundation/settings/LanguageFile.h"

#include <algorithm>
#include <cctype>

namespace vek {

namespace {

bool IsBlank(const std::string& line)
{
    // The cast matters because isspace is undefined for negative values, which bytes of UTF-8 text
    // can be where char is signed.
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// Up to four non-empty fields; a fourth means the line is no row, so splitting stops there.
std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (start <= line.size() && fields.size() < 4) {
        const size_t tab = std::min(line.find('\t', start), line.size());
        // Skips the empty field between adjacent tabs, so a key, two tabs and a text still make
        // two fields.
        if (tab > start)
            fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    return fields;
}

// Pool texts end at NUL, so a field is taken up to its first NUL.
const_string_ref Intern(const std::string& text)
{
    return const_string_ref(std::string_view(text.c_str()));
}

} // namespace

std::string UnescapeLanguageField(std::string_view field)
{
    std::string text;
    text.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        // A backslash before another character, or at the end of the field, is kept as it is.
        if (field[i] == '\\' && i + 1 < field.size() && field[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += field[i];
        }
    }
    // The size test keeps a lone quote from counting as both ends of a pair.
    if (text.size() > 1 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return text;
}

void ReadLanguageLines(const std::vector<std::string>& lines, LineTable& table)
{
    for (const std::string& line : lines) {
        if (line.empty() || line[0] == '#' || IsBlank(line))
            continue;
        const std::vector<std::string_view> fields = SplitFields(line);
        if (fields.size() != 2 && fields.size() != 3)
            continue;
        const std::string key = UnescapeLanguageField(fields[0]);
        // The key is cut at its first NUL just as Intern cuts it, so the lookup matches what would
        // be stored. Looking first also avoids interning the text of a duplicate.
        if (table.find(std::string_view(key.c_str())) != table.end())
            continue;
        table.emplace(Intern(key), Intern(UnescapeLanguageField(fields[1])));
    }
}

} // namespace vek
