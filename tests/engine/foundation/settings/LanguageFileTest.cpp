/*
 * Checks how tab-separated language lines become rows of key and text, and how a single field is
 * unescaped. The first test runs whole lines through the reader and compares the resulting table
 * as plain strings. The second feeds fields to the unescaping function, then confirms with a full
 * line that the reader applies it to key and text alike.
 */
#include "engine/foundation/settings/LanguageFile.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vek {
namespace {

// Copies the table into a map of plain strings, so that rows compare by content and in a fixed
// order.
std::map<std::string, std::string> Read(const std::vector<std::string>& lines)
{
    LineTable table;
    ReadLanguageLines(lines, table);
    std::map<std::string, std::string> rows;
    for (const auto& [key, text] : table)
        rows[key.str()] = text.str();
    return rows;
}

TEST(LanguageFile, RowsCommentsAndMalformedLines)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> lines;
        std::map<std::string, std::string> rows;
    };
    // Runs of tabs act as one separator and empty fields vanish, so what counts is the number of
    // fields left: two or three make a row, one or four are dropped.
    const Case cases[] = {
        {"key and text", {"menu_ok\tOK"}, {{"menu_ok", "OK"}}},
        {"a third field is a comment column", {"menu_ok\tOK\tbutton label"}, {{"menu_ok", "OK"}}},
        {"a leading tab drops an empty field", {"\tmenu_ok\tOK"}, {{"menu_ok", "OK"}}},
        {"several tabs count as one", {"menu_ok\t\t\tOK\t\tnote"}, {{"menu_ok", "OK"}}},
        {"one field is no row", {"menu_ok"}, {}},
        {"four fields are no row", {"a\tb\tc\td"}, {}},
        {"a comment starts with #", {"#menu_ok\tOK", "# x\ty"}, {}},
        {"a # later on is text", {"k\t#1"}, {{"k", "#1"}}},
        {"blank lines are skipped", {"", "  \t ", "k\tv"}, {{"k", "v"}}},
        {"spaces belong to the fields", {" k \t v "}, {{" k ", " v "}}},
        {"the first row of a key wins", {"k\tfirst", "k\tsecond"}, {{"k", "first"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.lines), c.rows);
    }
}

TEST(LanguageFile, EscapesAndQuotes)
{
    struct Case
    {
        const char* field;
        const char* text;
    };
    // The raw literals hold a backslash followed by n; that pair becomes a line break, while the
    // other backslashes here stay. One pair of quotes is removed if the field both begins and ends
    // with one, so a lone quote stays, and so do inner quotes.
    const Case cases[] = {
        {R"(two\nlines)", "two\nlines"},
        {R"(\n\n)", "\n\n"},
        {R"(back\slash)", R"(back\slash)"},
        {R"(end\)", R"(end\)"},
        {R"("quoted")", "quoted"},
        {R"("say "hi" now")", R"(say "hi" now)"},
        {R"(say "hi")", R"(say "hi")"},
        {R"(")", R"(")"},
        {R"("")", ""},
        {R"("a\nb")", "a\nb"},
        {R"(\n"x"\n)", "\n\"x\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(UnescapeLanguageField(c.field), c.text);
    }
    // The gap between the two quoted fields is a real tab inside the raw literal.
    EXPECT_EQ(Read({R"("key\nx"	"text")"}), (std::map<std::string, std::string>{{"key\nx", "text"}}));
}

} // namespace
} // namespace vek
