/*
 * Runs the battle's talks as sequences in the world's list. Start picks the dialogs that can be
 * played now and appends a sequence; Update then works on the first unfinished one, and only when
 * it is a conversation. The dialog and line indices kept in that sequence are the whole play
 * position: Advance moves them, and Follow derives speaker, faction and camera target from them.
 * Finish ends the sequence, at once or, when the definition has a modal, after the player's reply,
 * which can start a further conversation.
 */
#include "game/mission/flow/ConversationSimulator.h"

#include "engine/foundation/settings/LogHandler.h"
#include "game/battle/Simulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/PersonaDefinition.h"
#include "game/definitions/presentation/ConversationDefinition.h"
#include "game/hud/UserInterface.h"
#include "game/mission/flow/ModalSimulator.h"
#include "game/script/sequences/SequenceConversation.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/campaign/PersonaState.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/tilemap/ShipsDocking.h"

namespace vek {
namespace {

// The first actor, in registry order, whose definition bears the name; actors being removed do not
// count.
const Actor* FindSpeaker(const World& world, const_string_ref speaker)
{
    if (speaker.empty())
        return nullptr;
    const Actor* found = nullptr;
    world.Registry.Actors.ForEach([&](const Actor& actor) {
        if (!found && actor.RemovalState == 0 && actor.ActorDef && actor.ActorDef->GetName() == speaker)
            found = &actor;
    });
    return found;
}

// One absent speaker rules out the whole dialog, so a playing dialog never has to skip lines.
bool CanPlay(const DialogDefinition& dialog, const World& world)
{
    for (const DialogLine& line : dialog.GetLines())
        if (!line.speaker.empty() && !line.remote && FindSpeaker(world, line.speaker) == nullptr)
            return false;
    return true;
}

} // namespace

std::vector<std::shared_ptr<DialogDefinition>> PickDialogs(const ConversationDefinition& conversation,
                                                           const World& world)
{
    std::vector<std::shared_ptr<DialogDefinition>> picked;
    const int32_t wanted = conversation.GetMaxDialogCount();
    for (int32_t step = 0; step < conversation.GetDialogCount(); ++step) {
        // The limit counts picked dialogs, not steps. With a limit of 2 and step 0 unplayable,
        // steps 1 and 2 are picked and the loop ends at step 3.
        if (wanted > 0 && static_cast<int32_t>(picked.size()) >= wanted)
            break;
        std::shared_ptr<DialogDefinition> dialog = conversation.GetDialog(step);
        // Dialogs without lines are left out too: Follow and Advance index the first line of a
        // dialog unchecked.
        if (dialog && !dialog->GetLines().empty() && CanPlay(*dialog, world))
            picked.push_back(std::move(dialog));
    }
    return picked;
}

ConversationSimulator::ConversationSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world)
{
}

bool ConversationSimulator::Start(const_string_ref name, bool deferWhileDocking)
{
    const auto definition = ConversationDefinition::GetTable().Find(name);
    if (!definition) {
        LogHandler::Log(LogChannel::kScript, LogHandler::kWarning,
                        "Conversation '" + name.str() + "' is not defined");
        return false;
    }
    // Only the name is kept, so speakers who arrive with the ship count when the dialogs are
    // picked later. True here does not promise that one can be played.
    if (deferWhileDocking && AnyShipDockingIn(m_world)) {
        m_afterDocking.push_back(name.str());
        return true;
    }
    auto conversation = std::make_shared<SequenceConversation>();
    conversation->Dialogs = PickDialogs(*definition, m_world);
    if (conversation->Dialogs.empty())
        return false;
    conversation->Label = name.str();
    conversation->EntryIndex = 0;
    conversation->LineIndex = 0;
    conversation->PointerAllowed = !m_world.GetSession().IsOnSpaceMap();
    m_world.Sequences.push_back(std::move(conversation));
    return true;
}

const_string_ref ConversationSimulator::FindTalk(uint32_t actorId, int32_t kind) const
{
    const Actor* actor = m_world.Registry.FindActor(actorId);
    const PersonaState* state = actor ? m_world.FindPersonaState(*actor) : nullptr;
    // The talked-to flag blocks kind 1 only; every other kind is looked up as a personal talk and
    // may be repeated.
    if (!state || !state->Definition || (kind == 1 && HasTalkedTo(actorId)))
        return {};
    const PersonaDefinition& persona = *state->Definition;
    const int32_t type = kind == 1 ? PersonaDefinition::kConversationOncePerEncounter
                                   : PersonaDefinition::kConversationPersonal;
    const auto list = persona.conversations.find(type);
    if (list == persona.conversations.end())
        return {};
    for (const PersonaDefinition::Conversation& conversation : list->second) {
        if (!conversation.activeQuest.empty())
            continue;
        // List order decides, not the highest level. At persona level 2, entries of level 3 and 1
        // give the second; entries of level 1 and 2 give the first. Kind 1 ignores levels.
        if (kind == 1 || state->GetLevel(persona.conversationLevel.view()) >= conversation.level)
            return conversation.name;
    }
    return {};
}

bool ConversationSimulator::TryTalkTo(uint32_t actorId, int32_t kind) const
{
    return !FindTalk(actorId, kind).empty();
}

// Does not set the talked-to flag; until MarkTalkedTo is called, a kind 1 talk can be started
// again.
bool ConversationSimulator::TalkTo(uint32_t actorId, int32_t kind)
{
    const const_string_ref name = FindTalk(actorId, kind);
    if (name.empty() || !Start(name, false))
        return false;
    // Without deferral, Start returns true only after appending its sequence, so the last one is
    // ours. Follow later replaces this id with the speaker of the line shown.
    static_cast<SequenceConversation&>(*m_world.Sequences.back()).SpeakerId = actorId;
    return true;
}

void ConversationSimulator::StartAfterDocking()
{
    if (m_afterDocking.empty() || AnyShipDockingIn(m_world))
        return;
    const std::vector<std::string> names = std::move(m_afterDocking);
    m_afterDocking.clear();
    for (const std::string& name : names)
        Start(const_string_ref(name), false);
}

SequenceConversation* ConversationSimulator::Playing() const
{
    Sequence* first = m_world.FirstUnfinishedSequence();
    return first && first->GetTypeName() == "conversation" ? static_cast<SequenceConversation*>(first)
                                                           : nullptr;
}

void ConversationSimulator::Update(const UpdateInfo&, float)
{
    // Bound once, at the first Update. The callbacks capture this object, so it must outlive every
    // call the talk box makes to them.
    if (!m_bound) {
        UserInterface& ui = m_owner.GetUserInterface();
        ui.SetOnTalkAdvance([this](int32_t response) { return Advance(response); });
        ui.SetOnTalkSkip([this] { Skip(); });
        m_bound = true;
    }
    // Deferred conversations go ahead of the session's pending one, which waits until no sequence
    // is unfinished.
    StartAfterDocking();
    if (m_world.FirstUnfinishedSequence() == nullptr) {
        std::string& pending = m_world.GetSession().GetPersistent().PendingConversation;
        if (!pending.empty()) {
            const std::string name = std::move(pending);
            // A moved-from string has an unspecified value; without the clear the same
            // conversation could start again at a later Update.
            pending.clear();
            Start(const_string_ref(name), false);
        }
    }
    // Looked up after the starts above, so a conversation queued just now is followed in this same
    // Update.
    SequenceConversation* conversation = Playing();
    if (conversation == nullptr)
        return;
    // Start never queues a conversation without dialogs, but one found here must end before Follow
    // indexes into it.
    if (conversation->Dialogs.empty()) {
        Finish(*conversation);
        return;
    }
    Follow(*conversation);
}

void ConversationSimulator::Follow(SequenceConversation& conversation) const
{
    const DialogDefinition& dialog = *conversation.Dialogs[conversation.EntryIndex];
    const DialogLine& line = dialog.GetLines()[conversation.LineIndex];
    const Actor* speaker = line.remote ? nullptr : FindSpeaker(m_world, line.speaker);
    conversation.SpeakerId = speaker ? speaker->Id : 0;
    // The talk box styles the line by the speaker's side.
    conversation.FactionName = speaker ? speaker->Faction.str() : std::string();
    conversation.PointerAllowed = !m_world.GetSession().IsOnSpaceMap();
    // With no speaker present, or a remote one, the target is the camera's own position.
    conversation.FocusPoint = speaker ? speaker->Body.GetBoxCentre() : m_world.Camera.position;
    m_world.CameraState.Target = conversation.FocusPoint;
}

bool ConversationSimulator::Advance(int32_t response)
{
    SequenceConversation* conversation = Playing();
    if (conversation == nullptr || conversation->Dialogs.empty())
        return false;
    const DialogDefinition& dialog = *conversation->Dialogs[conversation->EntryIndex];
    const DialogLine& line = dialog.GetLines()[conversation->LineIndex];
    int32_t next = conversation->LineIndex + 1;
    if (response >= 0 && response < static_cast<int32_t>(line.responses.size()) &&
        !line.responses[response].empty())
        if (const int32_t* index = dialog.FindLineIndex(line.responses[response]))
            next = *index;
    if (next < static_cast<int32_t>(dialog.GetLines().size())) {
        conversation->LineIndex = next;
    } else if (conversation->EntryIndex + 1 < static_cast<int32_t>(conversation->Dialogs.size())) {
        ++conversation->EntryIndex;
        conversation->LineIndex = 0;
    } else {
        Finish(*conversation);
        return true;
    }
    // Refreshed at once, so speaker and camera match the new line without waiting for the next
    // Update.
    Follow(*conversation);
    return true;
}

void ConversationSimulator::Skip()
{
    if (SequenceConversation* conversation = Playing())
        Finish(*conversation);
}

void ConversationSimulator::Finish(SequenceConversation& conversation)
{
    // While held, the conversation is waiting for its modal's reply; a further skip or advance
    // must not show the modal again.
    if (conversation.Hold)
        return;
    conversation.Finished = true;
    m_owner.GetUserInterface().ResetTalk();
    // With a modal, Done is left to the reply handler.
    if (!ShowModal(conversation))
        conversation.Done = true;
}

bool ConversationSimulator::ShowModal(SequenceConversation& conversation)
{
    const auto definition = ConversationDefinition::GetTable().Find(conversation.Label);
    if (!definition || definition->GetModal().empty())
        return false;
    // The reply comes through a callback that needs shared ownership, so the sequence's own
    // pointer is searched by address. The callback can then write to it even if the world has
    // dropped it meanwhile.
    std::shared_ptr<Sequence> held;
    for (const SequencePtr& sequence : m_world.Sequences)
        if (sequence.get() == &conversation)
            held = sequence;
    // The step stays in front until the reply, which may start the conversation that follows it.
    conversation.Hold = true;
    const bool shown = m_owner.GetModalSimulator().Show(
        definition->GetModal().str(), [this, held, definition](int32_t reply) {
            // The old step is released and done before the follow-up is queued behind it. A reply
            // with no entry, or an empty one, just ends the conversation.
            if (held) {
                static_cast<SequenceConversation&>(*held).Hold = false;
                held->Done = true;
            }
            const auto& post = definition->GetPostModals();
            if (const auto next = post.find(reply); next != post.end() && !next->second.empty())
                Start(next->second, false);
        });
    // A modal that was not shown will bring no reply, so the hold is undone and Finish marks the
    // sequence done itself.
    if (!shown)
        conversation.Hold = false;
    return shown;
}

} // namespace vek
