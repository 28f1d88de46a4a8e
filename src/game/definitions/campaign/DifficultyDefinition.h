/*
 * Holds the settings of one difficulty as private fields that Parse writes and the const getters
 * hand out. The initializers below are part of the result, because Parse falls back on a field's
 * current value when the row has no such element. Code that needs a difficulty goes through the
 * shared table and reads the factors from the record; nothing here applies them.
 */
#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

#include <string>
#include <vector>

namespace vek {

// One campaign difficulty ("Definitions/difficulties.xml", stage 2): how it scales the battle and rewards,
// and which achievements it unlocks. Multipliers are 1.0 unless a row says otherwise.
class DifficultyDefinition : public DefinitionBase_AutoDecl<DifficultyDefinition>
{
public:
    static DefinitionTable<DifficultyDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    const std::string& GetLocalizedNameId() const { return m_localizedNameId; }
    const_string_ref GetLocalizedDescId() const { return m_localizedDescId; }
    const_string_ref GetIcon() const { return m_icon; }
    bool IsHidden() const { return m_hidden; }
    float GetEnemyDamageMultiplier() const { return m_enemyDamageMultiplier; }
    float GetPlayerDamageMultiplier() const { return m_playerDamageMultiplier; }
    float GetEnemyHealthMultiplier() const { return m_enemyHealthMultiplier; }
    float GetPlayerHealthMultiplier() const { return m_playerHealthMultiplier; }
    float GetAlarmTimeMultiplier() const { return m_alarmTimeMultiplier; }
    float GetEnemySpawnMultiplier() const { return m_enemySpawnMultiplier; }
    float GetEnemyReinforcementMultiplier() const { return m_enemyReinforcementMultiplier; }
    float GetEnemyAimRandomness() const { return m_enemyAimRandomness; }
    float GetExperienceMultiplier() const { return m_experienceMultiplier; }
    float GetMoneyMultiplier() const { return m_moneyMultiplier; }
    float GetMissionFailMoneyFactor() const { return m_missionFailMoneyFactor; }
    // Achievement names, a template's first.
    const std::vector<const_string_ref>& GetAchievementUnlocks() const { return m_achievementUnlocks; }

private:
    // An owned string, unlike the other texts. Its getter returns a reference into this record, so
    // that reference must not outlive the record, and a later Parse may change the text behind it.
    std::string m_localizedNameId;
    const_string_ref m_localizedDescId;
    const_string_ref m_icon;
    bool m_hidden = false;
    float m_enemyDamageMultiplier = 1.0f;
    float m_playerDamageMultiplier = 1.0f;
    float m_enemyHealthMultiplier = 1.0f;
    float m_playerHealthMultiplier = 1.0f;
    float m_alarmTimeMultiplier = 1.0f;
    float m_enemySpawnMultiplier = 1.0f;
    float m_enemyReinforcementMultiplier = 1.0f;
    // Starts at 0.0 while the factors around it start at 1.0, so do not treat it as one more
    // neutral multiplier.
    float m_enemyAimRandomness = 0.0f;
    float m_experienceMultiplier = 1.0f;
    float m_moneyMultiplier = 1.0f;
    float m_missionFailMoneyFactor = 1.0f;
    // Grows with each Parse and may hold duplicates, since nothing here clears or filters it.
    std::vector<const_string_ref> m_achievementUnlocks;
};

} // namespace vek
