#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace vek::test {

// A name generator for INSTANTIATE_TEST_SUITE_P: the case's number, then `text(case)` with every character
// a test name cannot hold made '_'. The number keeps names unique where texts differ only in punctuation;
// the text makes them readable; both are the same in every build.
template <class Text> auto CaseNames(Text text)
{
    return [text](const auto& info) {
        std::string name = std::to_string(info.index) + "_" + std::string(text(info.param));
        std::replace_if(
            name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
        return name;
    };
}

} // namespace vek::test
