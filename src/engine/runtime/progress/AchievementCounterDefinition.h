#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

#include <cstdint>
#include <string_view>

namespace vek {

// How long an achievement counter lives, and where it is kept.
struct AchievementScope
{
    enum Type : int32_t
    {
        kGlobal = 0,    // "progress.dat"
        kProfile = 1,   // the campaign save
        kEncounter = 2, // the campaign save
        kCharacter = 3, // memory only
        kAttack = 4,    // memory only
    };

    static bool IsGlobal(int32_t scope) { return scope == kGlobal; }
    static bool IsSavedPerProfile(int32_t scope) { return scope == kProfile || scope == kEncounter; }
};

// "global", "profile", "encounter", "character", "attack"; any other text is kProfile.
int32_t ParseAchievementCounterScope(std::string_view text);

// One named counter of "Definitions/achievements.dat" (row element "Counter", stage 1).
class AchievementCounterDefinition : public DefinitionBase_AutoDecl<AchievementCounterDefinition>
{
public:
    enum OperationType : int32_t
    {
        kAdd = 0,
        kMax = 1,
    };

    static DefinitionTable<AchievementCounterDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    int32_t GetTrackSpan() const { return m_trackSpan; }
    int32_t GetOperation() const { return m_operation; }
    // Values above it are clamped to it.
    int32_t GetMaxValue() const { return m_maxValue; }

private:
    int32_t m_trackSpan = AchievementScope::kGlobal;
    int32_t m_operation = kAdd;
    int32_t m_maxValue = INT32_MAX;
};

} // namespace vek
