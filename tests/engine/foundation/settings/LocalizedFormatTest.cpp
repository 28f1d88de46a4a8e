/*
 * Checks that a translated line with numbered placeholders turns into text, and that a mistake in
 * the line or its arguments turns into a marker instead of an exception. Most cases build the
 * format straight from text and feed it through operator%; the last test starts from a key.
 */
#include "engine/foundation/settings/LocalizedFormat.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vek {
namespace {

TEST(LocalizedFormat, ArgumentsAndFormatErrors)
{
    struct Case
    {
        const char* text;
        std::function<void(LocalizedFormat&)> feed;
        const char* result;
    };
    // The argument count must match the placeholders: one too few or one too many makes the line
    // invalid. A lone percent sign breaks the text itself, so feeding a value does not rescue
    // "100%", while %% prints one sign.
    const Case cases[] = {
        {"%1% and %2%", [](LocalizedFormat& f) { f % "a" % std::string("b"); }, "a and b"},
        {"%2% before %1%", [](LocalizedFormat& f) { f % 7 % 2.5f; }, "2.5 before 7"},
        {"no arguments", [](LocalizedFormat&) {}, "no arguments"},
        {"%1% and %2%", [](LocalizedFormat& f) { f % "a"; }, "!LINE INVALID!"},
        {"%1% and %2%", [](LocalizedFormat& f) { f % "a" % "b" % "c"; }, "!LINE INVALID!"},
        {"%1%", [](LocalizedFormat&) {}, "!LINE INVALID!"},
        {"100%", [](LocalizedFormat&) {}, "!LINE INVALID!"},
        {"100%", [](LocalizedFormat& f) { f % 1; }, "!LINE INVALID!"},
        {"100%% sure", [](LocalizedFormat&) {}, "100% sure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LocalizedFormat format(c.text);
        EXPECT_NO_THROW(c.feed(format));
        EXPECT_EQ(format.Str(), c.result);
    }
}

TEST(LocalizedFormat, AnUnknownKeyIsAValidMissingLine)
{
    LocalizedFormat format = LocalizedFormat::FromKey("no_such_key");
    // A missing key is told apart from a broken line: the marker counts as a valid text of its
    // own.
    EXPECT_FALSE(format.IsInvalid());
    EXPECT_EQ(format.Str(), "!LINE MISSING!");
}

} // namespace
} // namespace vek
