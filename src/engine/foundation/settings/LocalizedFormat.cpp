/*
 * Wraps boost::format so that a format error ends in a fixed marker text instead of an exception.
 * A failed parse or a failed argument marks the object invalid for good: later arguments are
 * skipped and Str returns the marker.
 */
#include "engine/foundation/settings/LocalizedFormat.h"

#include "engine/foundation/settings/LocalizationHandler.h"

namespace vek {

LocalizedFormat::LocalizedFormat(const std::string& text)
{
    try {
        m_format.parse(text);
    } catch (const boost::io::format_error&) {
        m_invalid = true;
    }
}

LocalizedFormat LocalizedFormat::FromKey(const_string_ref key)
{
    std::string line;
    const LocalizationHandler* handler = LocalizationHandler::Instance();
    if (handler != nullptr && handler->TryGetLine(key, line))
        return LocalizedFormat(line);
    return LocalizedFormat(kLineMissing);
}

template <typename T> LocalizedFormat& LocalizedFormat::Feed(const T& argument)
{
    if (m_invalid)
        return *this;
    try {
        m_format % argument;
    } catch (const boost::io::format_error&) {
        m_invalid = true;
    }
    return *this;
}

LocalizedFormat& LocalizedFormat::operator%(const std::string& argument)
{
    return Feed(argument);
}

LocalizedFormat& LocalizedFormat::operator%(const char* argument)
{
    return Feed(argument);
}

LocalizedFormat& LocalizedFormat::operator%(int argument)
{
    return Feed(argument);
}

LocalizedFormat& LocalizedFormat::operator%(float argument)
{
    return Feed(argument);
}

std::string LocalizedFormat::Str() const
{
    if (m_invalid)
        return kLineInvalid;
    // Too few arguments show up only here: a line with %1% and %2% that was fed one argument makes
    // boost throw in str(). The object is const at this point, so IsInvalid still answers false.
    try {
        return m_format.str();
    } catch (const boost::io::format_error&) {
        return kLineInvalid;
    }
}

} // namespace vek
