#pragma once

#include "engine/foundation/text/const_string_ref.h"

#include <boost/format.hpp>

#include <string>

namespace vek {

// A localized line with positional arguments ("%1%", "%2%", ...). Never throws a format error: a bad line or
// a wrong number of arguments shows as "!LINE INVALID!".
class LocalizedFormat
{
public:
    static constexpr const char* kLineInvalid = "!LINE INVALID!";
    static constexpr const char* kLineMissing = "!LINE MISSING!";

    explicit LocalizedFormat(const std::string& text);

    // The active line of the key; an unknown key gives a valid format of "!LINE MISSING!". Main thread only.
    static LocalizedFormat FromKey(const_string_ref key);

    LocalizedFormat& operator%(const std::string& argument);
    LocalizedFormat& operator%(const char* argument);
    LocalizedFormat& operator%(int argument);
    LocalizedFormat& operator%(float argument);

    std::string Str() const;
    bool IsInvalid() const { return m_invalid; }

private:
    template <typename T> LocalizedFormat& Feed(const T& argument);

    boost::format m_format;
    bool m_invalid = false;
};

} // namespace vek
