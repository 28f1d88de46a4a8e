/*
 * Loads personas from their XML rows, with conversations grouped by type and level categories kept
 * as a list. Parse gives each scalar reader the member's present value as the fallback, so a row
 * overrides just what it names. Conversations and level categories are added to what the template
 * supplied, and a row can drop the inherited conversations first. FindLevelCategory then searches
 * the finished list.
 */
#include "game/definitions/actors/PersonaDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

#include <algorithm>
#include <array>

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<PersonaDefinition> g_table("PersonaDefinitions", "Persona", "Name",
                                           "Definitions/personas.xml", 3);

// A word's index is its ConversationTypeEnum value, so the order must match the enum and a new
// type goes at the same place in both.
constexpr std::array<std::string_view, 8> kConversationTypes{
    "none",           "OncePerEncounter", "RecruitAskFirst", "RecruitAskRepeat",
    "RecruitSuccess", "Respawn",          "Personal",        "Quest"};

// Adds an element's conversations to the lists by type, after the inherited ones unless the
// element turns inheritance off.
void ReadConversations(
    const pugi::xml_node& element,
    std::unordered_map<int32_t, std::vector<PersonaDefinition::Conversation>>& conversations)
{
    // Has to run before the loop, or it would also drop the row's own conversations. It empties
    // the lists of all types, not just those the row fills again.
    if (!ReadAttributeBool(element, "Inherit", true))
        conversations.clear();
    for (const pugi::xml_node child : element.children("Conversation")) {
        PersonaDefinition::Conversation conversation;
        conversation.name = const_string_ref(child.child_value());
        // pugixml returns empty text for a missing attribute, so a conversation without "Type" is
        // filed under kConversationNone rather than skipped.
        conversation.type = ParseConversationType(child.attribute("Type").value());
        conversation.activeQuest = ReadAttributeName(child, "ActiveQuest", conversation.activeQuest);
        conversation.level = ReadAttributeInt(child, "Level", -1);
        // Indexing creates the list for a type on its first conversation.
        conversations[conversation.type].push_back(conversation);
    }
}

PersonaDefinition::LevelCategory ReadLevelCategory(const pugi::xml_node& element)
{
    PersonaDefinition::LevelCategory category;
    category.type = ReadAttributeName(element, "Type", category.type);
    category.recruitLevel = ReadAttributeInt(element, "RecruitLevel", 0);
    // A "Level" without a perk still gets an entry, because the position in the list stands for
    // the level and skipping one would shift those after it.
    for (const pugi::xml_node level : element.children("Level"))
        category.levels.push_back({ReadAttributeName(level, "Perk", const_string_ref()),
                                   ReadAttributeName(level, "AchievementCounter", const_string_ref())});
    return category;
}

} // namespace

// Turns the word's position in the table into the enum value: "Respawn" is at index 5, which is
// kConversationRespawn.
int32_t ParseConversationType(std::string_view name)
{
    const auto found = std::find(kConversationTypes.begin(), kConversationTypes.end(), name);
    return found == kConversationTypes.end() ? PersonaDefinition::kConversationNone
                                             : static_cast<int32_t>(found - kConversationTypes.begin());
}

const DefinitionTable<PersonaDefinition>& PersonaDefinition::GetTable()
{
    return g_table;
}

void PersonaDefinition::Parse(const pugi::xml_node& row)
{
    localizedNameId = ReadChildName(row, "LocalizedNameId", localizedNameId);
    localizedFullNameId = ReadChildName(row, "LocalizedFullNameId", localizedFullNameId);
    localizedDescriptionId = ReadChildName(row, "LocalizedDescriptionId", localizedDescriptionId);
    localizedClassId = ReadChildName(row, "LocalizedClassId", localizedClassId);
    infoPortrait = ReadChildName(row, "InfoPortrait", infoPortrait);
    icon = ReadChildName(row, "Icon", icon);
    deathLoot = ReadChildName(row, "DeathLoot", deathLoot);
    talkSound = ReadChildName(row, "TalkSound", talkSound);
    talkSoundSpeed = ReadAttributeFloat(row.child("TalkSound"), "Speed", talkSoundSpeed);
    faceWhenTalking = ReadChildBool(row, "FaceWhenTalking", faceWhenTalking);
    conversationLevel = ReadChildName(row, "PersonaConversationLevel", conversationLevel);
    recruitable = ReadChildBool(row, "Recruitable", recruitable);
    // A row without "Recruit" gives a null node here; its attributes then count as absent, and the
    // four terms below keep their values.
    const pugi::xml_node recruit = row.child("Recruit");
    recruitCost = ReadAttributeInt(recruit, "Cost", recruitCost);
    recruitReputation = ReadAttributeInt(recruit, "Reputation", recruitReputation);
    recruitQuest = ReadAttributeName(recruit, "Quest", recruitQuest);
    recruitAchievementCounter = ReadAttributeName(recruit, "AchievementCounter", recruitAchievementCounter);
    station = ReadChildName(row, "Station", station);
    if (const pugi::xml_node element = row.child("Conversations"))
        ReadConversations(element, conversations);
    // Categories add to the template's; there is no way to drop inherited ones.
    for (const pugi::xml_node element : row.child("LevelCategories").children("Levels"))
        levelCategories.push_back(ReadLevelCategory(element));
}

// The result points into levelCategories, so it must not be held across a change to that vector.
const PersonaDefinition::LevelCategory* PersonaDefinition::FindLevelCategory(std::string_view type) const
{
    const auto found =
        std::find_if(levelCategories.begin(), levelCategories.end(),
                     [type](const LevelCategory& category) { return category.type.view() == type; });
    return found == levelCategories.end() ? nullptr : &*found;
}

} // namespace vek
