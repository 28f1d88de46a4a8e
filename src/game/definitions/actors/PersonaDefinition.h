#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vek {

// A named character that can join the crew or meet it in missions: texts, portrait, talk sound,
// recruiting terms, the conversations it starts and the perks its level categories grant
// ("Definitions/personas.xml", stage 3).
class PersonaDefinition : public DefinitionBase_AutoDecl<PersonaDefinition>
{
public:
    enum ConversationTypeEnum : int32_t
    {
        kConversationNone = 0,
        kConversationOncePerEncounter = 1,
        kConversationRecruitAskFirst = 2,
        kConversationRecruitAskRepeat = 3,
        kConversationRecruitSuccess = 4,
        kConversationRespawn = 5,
        kConversationPersonal = 6,
        kConversationQuest = 7,
    };

    struct LevelEntry
    {
        const_string_ref perk;
        const_string_ref achievementCounter;
    };
    // Its type names the experience definition whose thresholds give its levels.
    struct LevelCategory
    {
        const_string_ref type;
        std::vector<LevelEntry> levels; // one per level
        int32_t recruitLevel = 0;
    };
    struct Conversation
    {
        const_string_ref name; // a conversation definition
        int32_t type = kConversationNone;
        const_string_ref activeQuest; // empty for none
        int32_t level = -1;
    };

    static const DefinitionTable<PersonaDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    // The first category of exactly that type, in list order (a template's come first), or null.
    const LevelCategory* FindLevelCategory(std::string_view type) const;

    const_string_ref localizedNameId;
    const_string_ref localizedFullNameId;
    const_string_ref localizedDescriptionId;
    const_string_ref localizedClassId;
    const_string_ref infoPortrait;
    const_string_ref icon;
    const_string_ref deathLoot;
    const_string_ref talkSound;
    float talkSoundSpeed = 1.0f;
    bool faceWhenTalking = true;
    const_string_ref conversationLevel;
    bool recruitable = false;
    int32_t recruitCost = 0;
    int32_t recruitReputation = 0;
    const_string_ref recruitQuest;
    const_string_ref recruitAchievementCounter;
    const_string_ref station;
    std::vector<LevelCategory> levelCategories;
    // By conversation type, each list in file order.
    std::unordered_map<int32_t, std::vector<Conversation>> conversations;
};

// "none", "OncePerEncounter", ... "Quest", compared exactly; 0 for any other text.
int32_t ParseConversationType(std::string_view name);

} // namespace vek
