#pragma once

#include "engine/foundation/text/const_string_ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace vek {

class ConversationDefinition;
class DialogDefinition;
class SequenceConversation;
class Simulator;
class World;
struct UpdateInfo;
struct UserInput;

// Plays the battle's conversations: queues one as a "conversation" sequence, moves it from line to line as
// the talk box advances it, and ends it after its last line or when the player skips it. Main thread only.
class ConversationSimulator
{
public:
    ConversationSimulator(Simulator& owner, World& world);

    // Queues the conversation; false when it is not defined or none of its dialogs can be played. With the
    // flag, while a ship is docking in, it is held back and queued once the ships have docked (its
    // dialogs picked then); true when it is defined.
    bool Start(const_string_ref name, bool deferWhileDocking);
    // A talk with the character: kind 1 its persona's first "OncePerEncounter" conversation, refused once
    // the character was talked to; kind 0 its first "Personal" one whose "Level" the persona has reached in
    // its "PersonaConversationLevel" category. Conversations bound to an "ActiveQuest" are left to the
    // quests. True when one started, spoken by the character.
    bool TalkTo(uint32_t actorId, int32_t kind);
    // Whether TalkTo would find a conversation.
    bool TryTalkTo(uint32_t actorId, int32_t kind) const;
    // The character's talked-to flag, for this battle.
    void MarkTalkedTo(uint32_t actorId) { m_talkedTo.insert(actorId); }
    bool HasTalkedTo(uint32_t actorId) const { return m_talkedTo.count(actorId) != 0; }

    // At the camera's time factor.
    void Update(const UpdateInfo&, float timeFactor);
    bool HandleInput(UserInput&) { return false; }
    // The debug menu's conversation test, by list index.
    void SetTestCharacter(int32_t /*index*/) {}
    void SetTestEncounter(int32_t /*index*/) {}

    // The talk box's continue: follows response `response` of the shown line.
    bool Advance(int32_t response);
    void Skip();

private:
    SequenceConversation* Playing() const;
    void StartAfterDocking();
    const_string_ref FindTalk(uint32_t actorId, int32_t kind) const;
    void Finish(SequenceConversation& conversation);
    // Shows the conversation's modal and holds the step until the reply; false when it has none.
    bool ShowModal(SequenceConversation& conversation);
    void Follow(SequenceConversation& conversation) const;

    Simulator& m_owner;
    World& m_world;
    bool m_bound = false;
    std::unordered_set<uint32_t> m_talkedTo;
    // Held back while a ship docks in, in the order they were asked for.
    std::vector<std::string> m_afterDocking;
};

// The dialogs the conversation plays: its steps in order, each picked once, leaving out a dialog with a line
// whose speaker is neither empty, remote nor present, until `MaxDialogCount` are held (0: all steps).
std::vector<std::shared_ptr<DialogDefinition>> PickDialogs(const ConversationDefinition& conversation,
                                                           const World& world);

} // namespace vek
