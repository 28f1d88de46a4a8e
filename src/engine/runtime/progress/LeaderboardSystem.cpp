/*
 * Fills a process-wide table of leaderboard definitions from a bundled XML file. Load opens the
 * document and passes its root to ReadLeaderboards, which turns each child element into a
 * definition, stores it under its name and then announces the name. Because storing comes before
 * the event, a handler can already look the new leaderboard up.
 */
#include "engine/runtime/progress/LeaderboardSystem.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/files/FileInputDocument.h"
#include "engine/foundation/definitions/XmlReaders.h"

#include <pugixml.hpp>

#include <exception>
#include <string_view>

namespace vek {
namespace {

constexpr const char* kLeaderboardFile = "Definitions/leaderboards.xml";

int32_t ParseSort(std::string_view text)
{
    // The match is exact and case-sensitive, so "ascending" gives kSortOther rather than an error.
    if (text == "Ascending")
        return LeaderboardDefinition::kSortAscending;
    if (text == "Descending")
        return LeaderboardDefinition::kSortDescending;
    return LeaderboardDefinition::kSortOther;
}

int32_t ParseDisplay(std::string_view text)
{
    if (text == "Numeric")
        return LeaderboardDefinition::kDisplayNumeric;
    if (text == "Seconds")
        return LeaderboardDefinition::kDisplaySeconds;
    if (text == "Milliseconds")
        return LeaderboardDefinition::kDisplayMilliseconds;
    return LeaderboardDefinition::kDisplayOther;
}

} // namespace

LeaderboardSystem::LeaderboardSystem()
{
    m_leaderboards.max_load_factor(1.0f);
    // At a load factor of 1, 16 buckets take 16 leaderboards before the map must rehash.
    m_leaderboards.rehash(16);
}

LeaderboardSystem& LeaderboardSystem::Instance()
{
    static LeaderboardSystem instance;
    return instance;
}

void LeaderboardSystem::Load()
{
    try {
        Xml::FileInputDocument document(kLeaderboardFile, FileHandler::kBundle);
        ReadLeaderboards(document.GetRoot());
    } catch (const std::exception& error) {
        ThrowCheckReleaseError(__FILE__, __LINE__, "Load",
                               std::string("Could not load leaderboards definition, ") + error.what());
    }
}

void LeaderboardSystem::ReadLeaderboards(const pugi::xml_node& root)
{
    for (const pugi::xml_node& element : root.children()) {
        // Comments and text between the elements are nodes too and are skipped.
        if (element.type() != pugi::node_element)
            continue;
        LeaderboardDefinition leaderboard;
        leaderboard.name = GetRequiredAttribute(element, "Name").value();
        // A missing attribute counts as "Ascending", while unknown text becomes kSortOther.
        leaderboard.sort = ParseSort(element.attribute("Sort").as_string("Ascending"));
        leaderboard.display = ParseDisplay(element.attribute("Display").as_string("Numeric"));
        leaderboard.additionalFieldCount = ReadAttributeInt(element, "AdditionalFieldCount", 0);
        // The name is copied first, since the move below may empty the one in leaderboard before
        // Emit needs it.
        const std::string name = leaderboard.name;
        m_leaderboards[name] = std::move(leaderboard);
        m_definedEvent.Emit(name);
    }
}

} // namespace vek
