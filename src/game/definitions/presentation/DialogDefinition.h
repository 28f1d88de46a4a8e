#pragma once

#include "engine/foundation/text/const_string_ref.h"

#include <pugixml.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vek {

class ConversationDefinition;

// One line of a dialog (an "Entry" element).
struct DialogLine
{
    const_string_ref name;
    const_string_ref speaker;   // the speaking character
    const_string_ref text;      // text id
    const_string_ref animation; // the speaker's animation
    const_string_ref talkTo;    // the character the speaker faces
    bool remote = false;        // the speaker need not be present
    // The line each response continues with, by name; empty for the next line. Never empty itself.
    std::vector<const_string_ref> responses;

    void Parse(const pugi::xml_node& entry);
};

// A list of lines played in one step of a conversation (a "Dialog" element).
class DialogDefinition
{
public:
    explicit DialogDefinition(const ConversationDefinition* owner) : m_owner(owner) {}

    void Parse(const pugi::xml_node& dialog);

    const ConversationDefinition* GetOwner() const { return m_owner; }
    const std::vector<DialogLine>& GetLines() const { return m_lines; }
    // The position plus one of the last line of that name, or the line count for "exit": a response naming
    // it continues at that 0-based position, so "exit" ends the dialog. Null for another name.
    const int32_t* FindLineIndex(const_string_ref name) const;

private:
    const ConversationDefinition* m_owner;
    std::vector<DialogLine> m_lines;
    std::unordered_map<const_string_ref, int32_t> m_lineIndex;
};

} // namespace vek
