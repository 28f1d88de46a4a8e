/*
 * Reads a dialog's lines and indexes them by name so that responses can be resolved.
 * DialogDefinition::Parse appends the lines, each filled by DialogLine::Parse, and finishes by
 * indexing the exit.
 */
#include "game/definitions/presentation/DialogDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

#include <iterator>

namespace vek {

void DialogLine::Parse(const pugi::xml_node& entry)
{
    name = ReadChildName(entry, "Name", name);
    speaker = ReadAttributeName(entry, "Speaker", speaker);
    text = ReadAttributeName(entry, "Text", text);
    animation = ReadAttributeName(entry, "Animation", animation);
    talkTo = ReadAttributeName(entry, "TalkTo", talkTo);
    remote = ReadAttributeBool(entry, "Remote", remote);
    for (const pugi::xml_node response : entry.children("Response"))
        responses.push_back(ReadAttributeName(response, "Next", const_string_ref()));
    // Without Response elements one empty response is added, so the line still leads on to the
    // next.
    if (responses.empty())
        responses.emplace_back();
}

void DialogDefinition::Parse(const pugi::xml_node& dialog)
{
    const auto entries = dialog.children("Entry");
    m_lines.reserve(m_lines.size() + std::distance(entries.begin(), entries.end()));
    for (const pugi::xml_node entry : entries) {
        DialogLine& line = m_lines.emplace_back();
        line.Parse(entry);
        // The new line is already counted, so lines a, b and c store 1, 2 and 3.
        if (!line.name.empty())
            m_lineIndex[line.name] = static_cast<int32_t>(m_lines.size());
    }
    // Stored last, when the count is final: 3 for three lines. It overwrites the entry of a line
    // itself named "exit".
    m_lineIndex[const_string_ref("exit")] = static_cast<int32_t>(m_lines.size());
}

const int32_t* DialogDefinition::FindLineIndex(const_string_ref name) const
{
    const auto found = m_lineIndex.find(name);
    return found == m_lineIndex.end() ? nullptr : &found->second;
}

} // namespace vek
