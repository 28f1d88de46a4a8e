/*
 * Pins the behaviour of the string helpers for wildcard matching, tokenizing, splitting and
 * replacing. Most tests are driven by tables: a case struct holds the inputs and the expected
 * result, a TEST_P body runs the helper on one row at a time, and a function given to
 * test::CaseNames makes a label from the row's inputs. The plain TESTs cover what one row cannot
 * show, such as a list that already has content or repeated calls on one shrinking range. Where a
 * helper yields ranges, they are turned into strings before they are compared.
 */
#include "engine/foundation/text/StringUtils.h"

#include "../../../support/CaseNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

using Strings = std::vector<std::string>;

// Ranges only point into the text they were cut from, so that text must still be alive here. The
// strings own their characters and let a failure print the pieces.
std::vector<std::string> Copies(const std::vector<const_string_range>& ranges)
{
    std::vector<std::string> result;
    for (const const_string_range& range : ranges)
        result.push_back(range.str());
    return result;
}

struct WildcardCase
{
    const char* name;
    const char* pattern;
    bool matches;
};

class WildcardMatchTest : public testing::TestWithParam<WildcardCase>
{
};

// The pattern has to cover the whole name, not just a part of it.
TEST_P(WildcardMatchTest, Matches)
{
    const WildcardCase& c = GetParam();
    EXPECT_EQ(WildcardMatch(c.name, c.pattern), c.matches) << c.name << " against " << c.pattern;
}

// '?' needs exactly one character, while '*' takes any run, including an empty one or one with '/'
// in it. "actors.xml" fails against "actors.*.xml" because after "actors." only "xml" is left and
// the tail ".xml" needs its own dot. "abcbde" fails against "a*b?" because neither 'b' is followed
// by exactly one last character. Labels include the pattern, as names such as "en_extra.csv" occur
// in more than one row.
INSTANTIATE_TEST_SUITE_P(
    Patterns, WildcardMatchTest,
    testing::Values(WildcardCase{"actors.extra.xml", "actors.*.xml", true},
                    WildcardCase{"actors.a.b.xml", "actors.*.xml", true},
                    WildcardCase{"actors.xml", "actors.*.xml", false},
                    WildcardCase{"actors_dlc.xml", "actors_*.xml", true},
                    WildcardCase{"en_extra.csv", "en_*.csv", true},
                    WildcardCase{"en_extra.csv", "en.*.csv", false}, WildcardCase{"x", "?", true},
                    WildcardCase{"", "?", false}, WildcardCase{"xy", "?", false}, WildcardCase{"", "", true},
                    WildcardCase{"a", "", false}, WildcardCase{"", "*", true}, WildcardCase{"", "**", true},
                    WildcardCase{"a/b.c", "*", true}, WildcardCase{"spriteset.dat", "spriteset.dat", true},
                    WildcardCase{"Spriteset.dat", "spriteset.dat", false},
                    // Backtracking: the '*' must absorb the first "ab" to leave "abc" for the tail.
                    WildcardCase{"ababc", "*abc", true}, WildcardCase{"aXbXc", "a*b*c", true},
                    WildcardCase{"abcbd", "a*b?", true}, WildcardCase{"abcbde", "a*b?", false},
                    WildcardCase{"abc", "abc*", true}, WildcardCase{"ab", "abc*", false},
                    WildcardCase{"abc", "a?*c", true}, WildcardCase{"ac", "a?*c", false}),
    test::CaseNames([](const WildcardCase& c) { return std::string(c.name) + "_" + c.pattern; }));

TEST(WildcardMatchRange, OnlyTheRangeIsMatched)
{
    const char* text = "file.xml.bak";
    // Eight characters make "file.xml" and seven make "file.xm"; the ".bak" behind them must not
    // be seen.
    EXPECT_TRUE(WildcardMatch(const_string_range(text, 8), "*.xml"));
    EXPECT_FALSE(WildcardMatch(const_string_range(text, 7), "*.xml"));
    // The length of 2 takes in the NUL, so a one-character pattern leaves one character unmatched.
    EXPECT_FALSE(WildcardMatch(const_string_range("a\0", 2), "a")); // a NUL in the name is a character
}

struct TokenizeCase
{
    const char* text;
    // Characters that separate tokens and vanish.
    const char* dropped;
    // Characters that separate tokens and also come out as tokens of their own.
    const char* kept;
    Strings tokens;
};

class TokenizeTest : public testing::TestWithParam<TokenizeCase>
{
};

TEST_P(TokenizeTest, Splits)
{
    const TokenizeCase& c = GetParam();
    SCOPED_TRACE(c.text);
    Strings tokens;
    Tokenize(c.text, c.dropped, c.kept, tokens);
    EXPECT_EQ(tokens, c.tokens);
    // The short form has no set of kept characters, so it can only agree on rows where that set is
    // empty.
    if (c.kept[0] == '\0') {
        EXPECT_EQ(Tokenize(c.text, c.dropped), c.tokens);
    }
}

// Empty tokens do not appear: in "a=b;;c" the '=' is kept as a token, and both ';' vanish without
// leaving anything between them. Kept characters do not merge, so "==" gives two tokens. With both
// sets empty the text stays whole.
INSTANTIATE_TEST_SUITE_P(Texts, TokenizeTest,
                         testing::Values(TokenizeCase{"a\t\tb\t", "\t", "", {"a", "b"}},
                                         TokenizeCase{" x y ", " ", "", {"x", "y"}},
                                         TokenizeCase{"a=b;;c", ";", "=", {"a", "=", "b", "c"}},
                                         TokenizeCase{"==", "", "=", {"=", "="}},
                                         TokenizeCase{"(a,b)", ",", "()", {"(", "a", "b", ")"}},
                                         TokenizeCase{"", " ", "", {}}, TokenizeCase{"   ", " ", "", {}},
                                         TokenizeCase{"whole", "", "", {"whole"}}),
                         test::CaseNames([](const TokenizeCase& c) { return c.text; }));

TEST(Tokenize, AppendsToTheList)
{
    Strings tokens{"old"};
    // A null set of kept characters works like an empty one, and "old" must survive because the
    // list is added to, not replaced.
    Tokenize("a b", " ", nullptr, tokens);
    EXPECT_EQ(tokens, (Strings{"old", "a", "b"}));
}

struct NextTokenCase
{
    const char* text;
    const char* delimiters;
    // Characters stripped from both ends of the token, but not from the rest.
    const char* trim;
    const char* token;
    // What the range still holds after the call.
    const char* rest;
};

class NextTokenTest : public testing::TestWithParam<NextTokenCase>
{
};

TEST_P(NextTokenTest, TakesOneTokenAndAdvances)
{
    const NextTokenCase& c = GetParam();
    SCOPED_TRACE(c.text);
    const_string_range text(c.text);
    const const_string_range token = NextToken(text, c.delimiters, c.trim);
    EXPECT_EQ(token.str(), c.token);
    EXPECT_EQ(text.str(), c.rest);
    // Results point into the given text.
    EXPECT_GE(token.begin, c.text);
    // Taking a token moves only the start of the range; its end stays at the end of the text.
    EXPECT_EQ(text.end(), c.text + std::char_traits<char>::length(c.text));
}

// In " Move ; Attack|Heal" the token loses its blanks and the ';' is used up, but the rest keeps
// its leading blank. A run of delimiters after the token goes in one step, so "a;;|b" leaves "b".
// A delimiter at the very start is not skipped: ";a" gives an empty token first and leaves "a".
INSTANTIATE_TEST_SUITE_P(
    Texts, NextTokenTest,
    testing::Values(NextTokenCase{" Move ; Attack|Heal", ";|", " \t", "Move", " Attack|Heal"},
                    NextTokenCase{"a;;|b", ";|", "", "a", "b"}, NextTokenCase{";a", ";", "", "", "a"},
                    NextTokenCase{"\t only \t", ";|", " \t", "only", ""},
                    NextTokenCase{"  ;x", ";", " ", "", "x"}, NextTokenCase{"a;", ";", "", "a", ""},
                    NextTokenCase{"", ";", "", "", ""}),
    test::CaseNames([](const NextTokenCase& c) { return c.text; }));

TEST(NextToken, ListInsideOneAttribute)
{
    const_string_range text("Idle; Walk |Run|;");
    Strings items;
    // The call for "Run" also uses up the closing "|;", so the range is empty and no blank item
    // follows.
    while (!text.empty())
        items.push_back(NextToken(text, ";|", " \t").str());
    EXPECT_EQ(items, (Strings{"Idle", "Walk", "Run"}));
}

TEST(SplitTokens, RepeatsNextTokenWithoutTrimming)
{
    std::vector<const_string_range> tokens;
    // The leading ';' gives an empty token, "a " keeps its blank, and ";;" counts as one break.
    SplitTokens(";a ;;b", ";", tokens);
    EXPECT_EQ(Copies(tokens), (Strings{"", "a ", "b"}));
    // Emptied so that the next check speaks only for the empty text.
    tokens.clear();
    SplitTokens("", ";", tokens);
    EXPECT_TRUE(tokens.empty());
}

struct LinesCase
{
    std::string text;
    Strings lines;
};

class SplitLinesTest : public testing::TestWithParam<LinesCase>
{
};

// The copying form and the range form must agree on every row.
TEST_P(SplitLinesTest, SplitsAtEveryLineEnd)
{
    EXPECT_EQ(SplitLines(GetParam().text), GetParam().lines);
    EXPECT_EQ(Copies(SplitLineRanges(GetParam().text)), GetParam().lines);
}

// "\r\n" and "\n\r" each count as one line end, while the same character twice counts as two. So
// "a\r\n\nb" is a pair followed by a single end, with an empty line between. A line end at the
// close of the text adds a last empty line, and empty text is one empty line.
INSTANTIATE_TEST_SUITE_P(Texts, SplitLinesTest,
                         testing::Values(LinesCase{"x\r\ny\n", {"x", "y", ""}},
                                         LinesCase{"a\n\rb", {"a", "b"}}, LinesCase{"a\n\nb", {"a", "", "b"}},
                                         LinesCase{"a\r\rb", {"a", "", "b"}},
                                         LinesCase{"a\r\n\r\nb", {"a", "", "b"}},
                                         LinesCase{"a\r\n\nb", {"a", "", "b"}}, LinesCase{"", {""}},
                                         LinesCase{"one", {"one"}}, LinesCase{"\n", {"", ""}}),
                         test::CaseNames([](const LinesCase& c) { return c.text; }));

struct SplitStringCase
{
    const char* text;
    const char* separator;
    Strings parts;
};

class SplitStringTest : public testing::TestWithParam<SplitStringCase>
{
};

TEST_P(SplitStringTest, SplitsAtTheWholeSeparator)
{
    EXPECT_EQ(SplitString(GetParam().text, GetParam().separator), GetParam().parts);
}

// The search runs from the left, so "---" cut at "--" gives "" and "-". Unlike Tokenize, empty
// parts are kept, even at the end. An empty separator leaves the text in one part.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitStringTest,
    testing::Values(SplitStringCase{"a--b--", "--", {"a", "b", ""}}, SplitStringCase{"---", "--", {"", "-"}},
                    SplitStringCase{"a-b", "--", {"a-b"}}, SplitStringCase{"", ",", {""}},
                    SplitStringCase{",a,,", ",", {"", "a", "", ""}}, SplitStringCase{"abc", "", {"abc"}}),
    test::CaseNames([](const SplitStringCase& c) { return std::string(c.text) + "_" + c.separator; }));

struct ReplaceCase
{
    const char* text;
    const char* search;
    const char* replacement;
    const char* expected;
};

class ReplaceAllInStringTest : public testing::TestWithParam<ReplaceCase>
{
};

TEST_P(ReplaceAllInStringTest, ReplacesIgnoringCase)
{
    // The helper edits its argument in place, so it gets a copy of the row's text.
    std::string text = GetParam().text;
    ReplaceAllInString(text, GetParam().search, GetParam().replacement);
    EXPECT_EQ(text, GetParam().expected);
}

// The search goes on behind each match: in "aaa" the first "aa" becomes "b" and the single 'a'
// left over stays, giving "ba". An empty search text changes nothing, and an empty replacement
// deletes the matches.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReplaceAllInStringTest,
    testing::Values(ReplaceCase{"Hello hello HELLO", "hello", "bye", "bye bye bye"},
                    ReplaceCase{"%NAME% says %name%", "%Name%", "Bot", "Bot says Bot"},
                    ReplaceCase{"aaa", "aa", "b", "ba"}, ReplaceCase{"abc", "x", "y", "abc"},
                    ReplaceCase{"abc", "", "y", "abc"}, ReplaceCase{"a.b.c", ".", "", "abc"},
                    ReplaceCase{"", "a", "b", ""}),
    test::CaseNames([](const ReplaceCase& c) { return std::string(c.text) + "_" + c.search; }));

} // namespace
} // namespace vek
