/*
 * Turns conversation rows into steps that yield dialogs. Parse stores each step behind one
 * interface, so GetDialog can ask for a dialog without knowing whether the step is fixed or
 * random. ReadDialog builds and checks each dialog while its row is parsed, so an empty dialog or
 * a dangling response throws then instead of surfacing during play. The dialogs are built once and
 * shared by later picks.
 */
#include "game/definitions/presentation/ConversationDefinition.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/math/Random.h"
#include "engine/foundation/definitions/XmlReaders.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cstring>

namespace vek {
namespace {

DefinitionTable<ConversationDefinition> g_table("Conversations", "Conversation", "Name",
                                                "Definitions/conversations.xml", 3);

class DialogSequenceEntry : public ConversationDefinition::SequenceEntry
{
public:
    explicit DialogSequenceEntry(std::shared_ptr<DialogDefinition> dialog) : m_dialog(std::move(dialog)) {}
    std::shared_ptr<DialogDefinition> Pick() const override { return m_dialog; }

private:
    std::shared_ptr<DialogDefinition> m_dialog;
};

// Never empty: the reader rejects a random step without dialogs.
class RandomSequenceEntry : public ConversationDefinition::SequenceEntry
{
public:
    void Add(std::shared_ptr<DialogDefinition> dialog) { m_dialogs.push_back(std::move(dialog)); }
    bool IsEmpty() const { return m_dialogs.empty(); }
    std::shared_ptr<DialogDefinition> Pick() const override
    {
        return m_dialogs[Random::GetGlobal().NextInt(static_cast<int>(m_dialogs.size()))];
    }

private:
    std::vector<std::shared_ptr<DialogDefinition>> m_dialogs;
};

[[noreturn]] void FailStep(const ConversationDefinition& conversation, size_t step,
                           const std::string& problem)
{
    throw CheckReleaseError(
        (boost::format("Conversation '%1%', step %2%: %3%") % conversation.GetName() % step % problem).str());
}

} // namespace

DefinitionTable<ConversationDefinition>& ConversationDefinition::GetTable()
{
    return g_table;
}

void ConversationDefinition::Parse(const pugi::xml_node& row)
{
    m_maxDialogCount = ReadChildInt(row, "MaxDialogCount", m_maxDialogCount);
    if (const pugi::xml_node modal = row.child("Modal")) {
        m_modal = const_string_ref(GetRequiredChild(modal, "Name").text().get());
        // A row with its own modal replaces the inherited answers as a whole; a row without one
        // keeps both the modal and its answers. A repeated OnResponse number keeps the last
        // conversation, and a missing one counts as 0.
        m_postModals.clear();
        for (const pugi::xml_node post : modal.children("PostModal"))
            m_postModals[ReadAttributeInt(post, "OnResponse", 0)] =
                const_string_ref(GetRequiredAttribute(post, "Conversation").value());
    }

    m_sequence.clear();
    for (const pugi::xml_node child : row.children()) {
        // Steps count from 1 and only stored ones count: in a row with Modal, Dialog and Random,
        // the Random is step 2.
        const size_t step = m_sequence.size() + 1;
        if (std::strcmp(child.name(), "Dialog") == 0) {
            m_sequence.push_back(std::make_shared<DialogSequenceEntry>(ReadDialog(child, step)));
        } else if (std::strcmp(child.name(), "Random") == 0) {
            auto entry = std::make_shared<RandomSequenceEntry>();
            for (const pugi::xml_node dialog : child.children("Dialog"))
                entry->Add(ReadDialog(dialog, step));
            if (entry->IsEmpty())
                FailStep(*this, step, "a \"Random\" step has no \"Dialog\"");
            m_sequence.push_back(std::move(entry));
        }
    }
}

std::shared_ptr<DialogDefinition> ConversationDefinition::GetDialog(int32_t index) const
{
    // With 3 steps an index of 7 becomes 2 and -1 becomes 0. An empty sequence would make last -1,
    // below the lower bound, which std::clamp does not allow.
    const int32_t last = GetDialogCount() - 1;
    return m_sequence[std::clamp(index, 0, last)]->Pick();
}

std::shared_ptr<DialogDefinition> ConversationDefinition::ReadDialog(const pugi::xml_node& element,
                                                                     size_t step) const
{
    // The dialog keeps a bare pointer to this definition as its owner.
    auto dialog = std::make_shared<DialogDefinition>(this);
    dialog->Parse(element);
    if (dialog->GetLines().empty())
        FailStep(*this, step, "a \"Dialog\" has no \"Entry\"");
    // Checked only after the whole dialog is parsed, since a response may name a later line. An
    // empty response needs no lookup, and "exit" passes because DialogDefinition::Parse adds it to
    // the index.
    for (const DialogLine& line : dialog->GetLines()) {
        for (const const_string_ref response : line.responses) {
            if (!response.empty() && dialog->FindLineIndex(response) == nullptr)
                FailStep(*this, step,
                         "the response \"" + response.str() +
                             "\" names neither a line of its dialog nor \"exit\"");
        }
    }
    return dialog;
}

} // namespace vek
