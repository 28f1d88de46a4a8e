// The drop-chance report of the program's loot, written to the definitions log.
#include "engine/foundation/settings/LogHandler.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/items/LootDefinition.h"
#include "game/definitions/items/LootTableLookup.h"

namespace vek {

// The name set is completed before the report is composed, since a single excluded name can decide
// whether a tier gets a share.
void LootTableLookup::LogLootTables() const
{
    std::set<std::string, std::less<>> excluded;
    const auto& encounters = EncounterDefinition::GetTable();
    for (size_t i = 0; i < encounters.GetCount(); ++i) {
        for (const const_string_ref name : encounters.GetAt(i)->masterLoot) {
            // Blank names are skipped, and the set folds an item that several encounters share
            // into one name.
            if (!name.empty())
                excluded.emplace(name.view());
        }
    }
    LogHandler::Log(LogChannel::kDefinitions, LogHandler::kDebug,
                    ComposeDropChanceReport(LootDefinition::GetTable(), excluded));
}

} // namespace vek
