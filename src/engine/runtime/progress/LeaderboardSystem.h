#pragma once

#include "engine/foundation/containers/Event.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace pugi {
class xml_node;
}

namespace vek {

struct LeaderboardDefinition
{
    enum SortType : int32_t
    {
        kSortOther = 0,
        kSortAscending = 1,
        kSortDescending = 2,
    };
    enum DisplayType : int32_t
    {
        kDisplayOther = 0,
        kDisplayNumeric = 1,
        kDisplaySeconds = 2,
        kDisplayMilliseconds = 3,
    };

    std::string name;
    int32_t sort = kSortAscending;
    int32_t display = kDisplayNumeric;
    // Extra fields stored with a score.
    int32_t additionalFieldCount = 0;
};

// The leaderboard definitions of "Definitions/leaderboards.xml", read once at start-up and announced one by
// one; nothing here submits or shows scores. Main thread only.
class LeaderboardSystem
{
public:
    using LeaderboardMap = std::unordered_map<std::string, LeaderboardDefinition>;

    LeaderboardSystem();
    LeaderboardSystem(const LeaderboardSystem&) = delete;
    LeaderboardSystem& operator=(const LeaderboardSystem&) = delete;

    // The process-wide one, made on first use.
    static LeaderboardSystem& Instance();

    // Reads every child element of the file's root element as one leaderboard (a later one of the same
    // name replaces the earlier) and emits the defined event with each name. Any failure throws
    // CheckReleaseError "Could not load leaderboards definition, " + the reason; the leaderboards read
    // before it stay.
    void Load();

    const LeaderboardMap& GetLeaderboards() const { return m_leaderboards; }
    // Emitted with a leaderboard's name as it is read.
    Event<std::string>& GetDefinedEvent() { return m_definedEvent; }

private:
    void ReadLeaderboards(const pugi::xml_node& root);

    LeaderboardMap m_leaderboards;
    Event<std::string> m_definedEvent;
};

} // namespace vek
