#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "game/definitions/presentation/DialogDefinition.h"

#include <map>
#include <memory>
#include <vector>

namespace vek {

// A scripted exchange between characters ("Definitions/conversations.xml", stage 3): steps of dialogs,
// each one fixed dialog or a random pick among several, and optionally a modal dialog whose answer starts
// another conversation.
class ConversationDefinition : public DefinitionBase_AutoDecl<ConversationDefinition>
{
public:
    // One step of the sequence.
    class SequenceEntry
    {
    public:
        virtual ~SequenceEntry() = default;
        // The dialog to play for this step; a random step draws anew from the global generator each time.
        virtual std::shared_ptr<DialogDefinition> Pick() const = 0;
    };

    static DefinitionTable<ConversationDefinition>& GetTable();

    // The sequence is always the row's own. Throws CheckReleaseError naming the conversation and step for
    // a random step without dialogs, a dialog without lines, or a response naming neither a line of its
    // dialog nor "exit".
    void Parse(const pugi::xml_node& row) override;

    int32_t GetDialogCount() const { return static_cast<int32_t>(m_sequence.size()); }
    // The pick of the step at the index, clamped to the last step; only when the count is not 0.
    std::shared_ptr<DialogDefinition> GetDialog(int32_t index) const;
    // How many picked dialogs the runner plays; 0 for all steps.
    int32_t GetMaxDialogCount() const { return m_maxDialogCount; }
    // The modal dialog definition to open; empty for none.
    const_string_ref GetModal() const { return m_modal; }
    // The conversation to start by the modal's response number.
    const std::map<int32_t, const_string_ref>& GetPostModals() const { return m_postModals; }

private:
    std::shared_ptr<DialogDefinition> ReadDialog(const pugi::xml_node& dialog, size_t step) const;

    std::vector<std::shared_ptr<SequenceEntry>> m_sequence;
    int32_t m_maxDialogCount = 0;
    const_string_ref m_modal;
    std::map<int32_t, const_string_ref> m_postModals;
};

} // namespace vek
