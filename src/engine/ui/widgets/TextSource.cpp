/*
 * Picks the shown text in a fixed order: the literal, then the format with its arguments bound,
 * then the plain localised line. The format is parsed when the id is set and kept, so that showing
 * the text only binds a copy. Text widgets use the setters' results to decide whether to lay out
 * again.
 */
#include "engine/ui/widgets/TextSource.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LocalizedFormat.h"
#include "engine/foundation/settings/LogHandler.h"

namespace vek {
namespace {

std::string LocalizedLine(const std::string& id)
{
    std::string line;
    const LocalizationHandler* handler = LocalizationHandler::Instance();
    if (handler != nullptr && handler->TryGetLine(id, line))
        return line;
    return LocalizedFormat::kLineMissing;
}

} // namespace

bool TextSource::SetTextId(const std::string& id)
{
    // Dropping the literal changes what shows, even when the id stays.
    const bool droppedLiteral = m_literal.has_value();
    m_literal.reset();
    if (id == m_textId)
        return droppedLiteral;
    m_textId = id;
    BuildFormat();
    return true;
}

bool TextSource::SetText(const std::string& text)
{
    if (m_literal && *m_literal == text)
        return false;
    m_literal = text;
    // With the id gone, setting the same one later counts as a change and builds its format again.
    m_textId.clear();
    m_format.reset();
    return true;
}

bool TextSource::SetArgument(size_t index, const std::string& value)
{
    if (index < m_arguments.size() && m_arguments[index] == value)
        return false;
    // Skipped positions are filled with empty strings and count as given: index 2 on an empty list
    // makes three arguments.
    if (m_arguments.size() <= index)
        m_arguments.resize(index + 1);
    m_arguments[index] = value;
    return true;
}

void TextSource::Clear()
{
    m_literal = std::string();
    m_format.reset();
}

void TextSource::RebuildFormat()
{
    if (m_format)
        BuildFormat();
}

void TextSource::BuildFormat()
{
    m_format.reset();
    if (m_textId.empty())
        return;
    const std::string line = LocalizedLine(m_textId);
    // Without a percent sign there is nothing to bind, so no format is kept.
    if (line.find('%') == std::string::npos)
        return;
    try {
        m_format = std::make_unique<boost::format>(line);
    } catch (const boost::io::format_error&) {
        // Shown as written.
        LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning,
                        "Text '" + m_textId + "' holds '%' signs that are no placeholders");
    }
}

std::string TextSource::GetDisplayText() const
{
    if (m_literal)
        return *m_literal;
    if (m_format) {
        const int expected = m_format->expected_args();
        // A line such as "50%%" expects no arguments, passes this test and shows as "50%".
        if (expected > 0 && m_arguments.size() < static_cast<size_t>(expected))
            return kMissingArgs;
        // Binding alters a format, so a copy takes the arguments. Surplus ones are left out, since
        // boost::format throws by default when fed too many.
        boost::format bound(*m_format);
        bound.clear_binds();
        for (int i = 0; i < expected; ++i)
            bound % m_arguments[static_cast<size_t>(i)];
        return bound.str();
    }
    return m_textId.empty() ? std::string() : LocalizedLine(m_textId);
}

} // namespace vek
