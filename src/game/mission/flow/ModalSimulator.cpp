/*
 * Opens popups from modal definitions and carries out the player's reply. The popup's closed event
 * leads into the answer handling, which either explains a refusal and opens the same modal again
 * or applies the reply's effects and calls the continuation. The definition and the continuation
 * travel inside the callbacks, so no modal is recorded as current. Effects other than money and
 * conversations are turned into event definitions and passed to EscalationSimulator.
 */
#include "game/mission/flow/ModalSimulator.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LocalizedFormat.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/runtime/popups/BasicPopup.h"
#include "engine/runtime/popups/PopupStack.h"
#include "game/battle/Simulator.h"
#include "game/definitions/encounters/EventDefinition.h"
#include "game/definitions/presentation/ModalDefinition.h"
#include "game/mission/flow/ConversationSimulator.h"
#include "game/mission/flow/EscalationSimulator.h"
#include "game/session/campaign/CampaignMoney.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"

#include <pugixml.hpp>

#include <exception>

namespace vek {
namespace {

constexpr float kNoDelay = -1.0f;
// The popup's result for its first button is 1, while replies are indexed from 0.
constexpr int32_t kFirstButton = 1;

// A missing, non-numeric or out-of-range value reads as 0, so such a requirement asks for no money
// and such an effect adds none. std::stoi stops at the first character after the number, so "12x"
// reads as 12.
int32_t IntAttribute(const ModalDefinition::ResponseEntry& entry, const char* name)
{
    const auto found = entry.attributes.find(name);
    if (found == entry.attributes.end())
        return 0;
    try {
        return std::stoi(found->second);
    } catch (const std::exception&) {
        return 0;
    }
}

std::string Attribute(const ModalDefinition::ResponseEntry& entry, const char* name)
{
    const auto found = entry.attributes.find(name);
    return found == entry.attributes.end() ? std::string() : found->second;
}

// Points into the definition's own map, so the result is valid only while the definition lives;
// null means the reply has no entries.
const std::vector<ModalDefinition::ResponseEntry>* EntriesOf(const ModalDefinition::Responses& responses,
                                                             int32_t reply)
{
    const auto found = responses.find(reply);
    return found == responses.end() ? nullptr : &found->second;
}

std::string Text(const ModalDefinition& modal)
{
    LocalizedFormat format = LocalizedFormat::FromKey(const_string_ref(modal.text));
    for (const std::string& argument : modal.arguments)
        format % argument;
    // Arguments the line does not expect leave it as it is.
    return format.IsInvalid() ? LocalizationHandler::LineOrKey(modal.text) : format.Str();
}

std::string Reply(const ModalDefinition& modal, size_t index)
{
    return index < modal.replies.size() ? modal.replies[index] : std::string("ok");
}

// An effect named after an event step, read as that step.
bool MakeEvent(const ModalDefinition::ResponseEntry& entry, EventDefinition& event)
{
    // The entry is rebuilt as an XML node so that EventDefinition::Parse can read it. A failed
    // parse costs this one effect; the others still run.
    pugi::xml_document document;
    pugi::xml_node node = document.append_child(entry.name.c_str());
    for (const auto& [name, value] : entry.attributes)
        node.append_attribute(name.c_str()) = value.c_str();
    try {
        event.Parse(node);
        return true;
    } catch (const std::exception& error) {
        LogHandler::Log(LogChannel::kScript, LogHandler::kWarning,
                        "Modal effect '" + entry.name + "' not run: " + error.what());
        return false;
    }
}

} // namespace

// On false the continuation is dropped uncalled, so a caller that needs to go on must do so
// itself.
bool ModalSimulator::Show(const std::string& name, Then then)
{
    std::shared_ptr<const ModalDefinition> modal = ModalDefinition::GetTable().Find(name);
    if (!modal) {
        LogHandler::Log(LogChannel::kScript, LogHandler::kWarning, "Modal '" + name + "' is not defined");
        return false;
    }
    Open(std::move(modal), std::move(then));
    return true;
}

void ModalSimulator::Open(std::shared_ptr<const ModalDefinition> modal, Then then)
{
    const std::string title = LocalizationHandler::LineOrKey(modal->title);
    const std::string text = Text(*modal);
    std::shared_ptr<BasicPopup> popup;
    if (modal->type == "question")
        popup = ShowPopupTwoButtons(title, text, Reply(*modal, 0), Reply(*modal, 1), 0, kNoDelay);
    else
        popup = ShowPopupOneButton(title, text, Reply(*modal, 0), kNoDelay);
    // Read before the capture below moves `modal` away.
    const bool question = modal->type == "question";
    m_connections.push_back(popup->ClosedEvent().Connect(
        [this, modal = std::move(modal), then = std::move(then), question](int result) {
            // A question's first button is reply 0 and every other result is reply 1; a single
            // button is reply 0 whatever the result.
            OnAnswer(modal, then, question && result != kFirstButton ? 1 : 0);
        }));
}

bool ModalSimulator::Refuses(const ModalDefinition& modal, int32_t reply) const
{
    const auto* requirements = EntriesOf(modal.responseRequirements, reply);
    if (!requirements)
        return false;
    const int32_t money = m_world.GetSession().GetPersistent().Money;
    // Entries other than "Money" are ignored. Holding exactly the amount is enough: 50 against 50
    // passes, 49 is refused.
    for (const ModalDefinition::ResponseEntry& requirement : *requirements)
        if (requirement.name == "Money" && money < IntAttribute(requirement, "Value"))
            return true;
    return false;
}

void ModalSimulator::OnAnswer(const std::shared_ptr<const ModalDefinition>& modal, const Then& then,
                              int32_t reply)
{
    if (Refuses(*modal, reply)) {
        // Why, then the question again.
        std::shared_ptr<BasicPopup> popup =
            ShowPopupOk(LocalizationHandler::LineOrKey("popup_cannot_afford_title"),
                        LocalizationHandler::LineOrKey("popup_cannot_afford_money_text"), kNoDelay);
        // Captured as copies, because both parameters are references that belong to the closing
        // popup's callback. Neither the effects nor the continuation run for a refused reply.
        m_connections.push_back(
            popup->ClosedEvent().Connect([this, modal, then](int) { Open(modal, then); }));
        return;
    }
    RunEffects(*modal, reply);
    if (then)
        then(reply);
}

void ModalSimulator::RunEffects(const ModalDefinition& modal, int32_t reply)
{
    const auto* effects = EntriesOf(modal.responseEffects, reply);
    if (!effects)
        return;
    // Event steps are gathered and run as one list at the end, so money and conversations are
    // handled before them even where the definition lists them later.
    std::vector<EventDefinition> events;
    for (const ModalDefinition::ResponseEntry& effect : *effects) {
        if (effect.name == "Money") {
            AddCampaignMoney(m_world.GetSession().GetPersistent(), IntAttribute(effect, "Value"));
        } else if (effect.name == "Conversation") {
            m_owner.GetConversationSimulator().Start(const_string_ref(Attribute(effect, "Name")), false);
        } else {
            EventDefinition event;
            if (MakeEvent(effect, event))
                events.push_back(event);
        }
    }
    if (!events.empty())
        m_owner.GetEscalationSimulator().RunEventActions(events);
}

} // namespace vek
