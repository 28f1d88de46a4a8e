#pragma once

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace vek::test {

// A document parsed from inline XML; a text that does not parse fails the calling test.
inline pugi::xml_document ParseXml(const char* text)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(text)) << text;
    return document;
}

} // namespace vek::test
