/*
 * Fills difficulty records from XML rows and owns the table they live in. Parse gives each reader
 * the field's current value as the fallback, so an element the row leaves out keeps what the
 * template or the member initializer put there. The achievement list works differently: a row adds
 * to it and cannot take names away.
 */
#include "game/definitions/campaign/DifficultyDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

DefinitionTable<DifficultyDefinition> g_table("Difficulties", "Difficulty", "Name",
                                              "Definitions/difficulties.xml", 2);

} // namespace

DefinitionTable<DifficultyDefinition>& DifficultyDefinition::GetTable()
{
    return g_table;
}

void DifficultyDefinition::Parse(const pugi::xml_node& row)
{
    // An empty name id keeps the inherited one, unlike the other texts.
    if (const char* nameId = row.child("LocalizedNameId").text().get(); nameId[0] != '\0')
        m_localizedNameId = nameId;
    m_localizedDescId = ReadChildName(row, "LocalizedDescId", m_localizedDescId);
    m_icon = ReadChildName(row, "Icon", m_icon);
    m_hidden = ReadChildBool(row, "Hidden", m_hidden);
    // A row's factor replaces the template's and is not multiplied with it: with 1.5 in the
    // template and 2.0 in the row, the record holds 2.0, not 3.0.
    m_enemyDamageMultiplier = ReadChildFloat(row, "EnemyDamageMultiplier", m_enemyDamageMultiplier);
    m_playerDamageMultiplier = ReadChildFloat(row, "PlayerDamageMultiplier", m_playerDamageMultiplier);
    m_enemyHealthMultiplier = ReadChildFloat(row, "EnemyHealthMultiplier", m_enemyHealthMultiplier);
    m_playerHealthMultiplier = ReadChildFloat(row, "PlayerHealthMultiplier", m_playerHealthMultiplier);
    m_alarmTimeMultiplier = ReadChildFloat(row, "AlarmTimeMultiplier", m_alarmTimeMultiplier);
    m_enemySpawnMultiplier = ReadChildFloat(row, "EnemySpawnMultiplier", m_enemySpawnMultiplier);
    m_enemyReinforcementMultiplier =
        ReadChildFloat(row, "EnemyReinforcementMultiplier", m_enemyReinforcementMultiplier);
    m_enemyAimRandomness = ReadChildFloat(row, "EnemyAimRandomness", m_enemyAimRandomness);
    m_experienceMultiplier = ReadChildFloat(row, "ExperienceMultiplier", m_experienceMultiplier);
    m_moneyMultiplier = ReadChildFloat(row, "MoneyMultiplier", m_moneyMultiplier);
    m_missionFailMoneyFactor = ReadChildFloat(row, "MissionFailMoneyFactor", m_missionFailMoneyFactor);
    // Appends without clearing, so a template with two names and a row with one give three. A
    // repeated name is stored twice, and a missing list element just gives an empty loop.
    for (const pugi::xml_node unlock : row.child("AchievementUnlocks").children("AchievementUnlock"))
        m_achievementUnlocks.emplace_back(unlock.text().get());
}

} // namespace vek
