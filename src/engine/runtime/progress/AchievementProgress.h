#pragma once

#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/containers/Event.h"
#include "engine/foundation/text/const_string_ref.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vek {

class AchievementCounterDefinition;
class AchievementDefinition;
class InputArchive;
class OutputArchive;

// The achievement store: named counters advanced by the game, and the achievements they unlock. Global
// counters live in "progress.dat" (root 1), profile and encounter counters in the campaign save, the rest
// only in memory. It reports through its events and has no lock: main thread, except ReadSaveSection,
// which the campaign loader may call from its own thread while nothing else touches the store.
class AchievementProgress
{
public:
    static constexpr const char* kProgressFile = "progress.dat";
    // A rejected progress file is moved here, so the next save does not destroy it.
    static constexpr const char* kRejectedProgressFile = "progress.dat.bad";
    // The two state words of the keystream that scrambles "progress.dat", as two decimal numbers. This is
    // obfuscation, not protection; a changed key makes older progress files unreadable.
    static constexpr const char* kProgressKeySetting = "Achievements.ProgressKey";
    static constexpr const char* kDefaultProgressKey = "1013904242 1540483477";

    // Counter name, new value.
    using CounterChangedEvent = Event<const_string_ref, int32_t>;
    using UnlockedEvent = Event<const_string_ref>;

    AchievementProgress();
    AchievementProgress(const AchievementProgress&) = delete;
    AchievementProgress& operator=(const AchievementProgress&) = delete;

    // The process-wide store, made on first use; it lives until exit.
    static AchievementProgress& Instance();

    // Rebuilds the store from the two stage-1 tables, then loads "progress.dat". A missing file leaves
    // every counter at 0; a damaged one is logged, moved to kRejectedProgressFile, and every counter
    // starts at 0.
    void Init();
    void Init(const DefinitionTable<AchievementCounterDefinition>& counters,
              const DefinitionTable<AchievementDefinition>& achievements);

    // set: the amount replaces the value; otherwise the counter's operation (add or max) combines them.
    // A changed value is clamped to the counter's maximum and announced; with evaluate, the locked
    // achievements over the counter that are complete unlock. Unknown names are ignored.
    void UpdateCounter(std::string_view name, int32_t amount, bool set, bool evaluate);
    // Every counter whose scope is at least span becomes 0, silently.
    void ResetCounters(int32_t span);
    // Every counter 0, every achievement locked, then the reset event.
    void ResetAll();
    // Unlocks a locked achievement and announces it; anything else does nothing.
    void Unlock(std::string_view name);
    // False for a name that is not an achievement.
    bool IsUnlocked(std::string_view name) const;
    // 0 for a name that is not a counter.
    int32_t GetCounterValue(std::string_view name) const;

    // Writes the global counters to "progress.dat" atomically; false (logged) when the write failed, the
    // old file being intact then.
    bool SaveProgressFile() const;
    // The profile and encounter counters, as a section of the campaign save.
    void WriteSaveSection(OutputArchive& archive);
    // Throws InputArchive::CorruptData on a bad section; entries of unknown counters are skipped.
    void ReadSaveSection(InputArchive& archive);

    CounterChangedEvent& GetCounterChangedEvent() { return m_counterChangedEvent; }
    UnlockedEvent& GetUnlockedEvent() { return m_unlockedEvent; }
    Event<>& GetResetEvent() { return m_resetEvent; }
    Event<>& GetSectionWrittenEvent() { return m_sectionWrittenEvent; }

private:
    struct Counter
    {
        std::shared_ptr<const AchievementCounterDefinition> definition;
        const_string_ref name;
        int32_t value = 0;
        // The achievements that use this counter, in table order.
        std::vector<const_string_ref> achievements;
    };
    struct AchievementState
    {
        std::shared_ptr<const AchievementDefinition> definition;
        bool unlocked = false;
    };
    // Keys view the interned names, which live until exit.
    using CounterMap = std::unordered_map<std::string_view, Counter>;
    using AchievementMap = std::unordered_map<std::string_view, AchievementState>;

    void LoadProgressFile();
    void ReadProgress(InputArchive& archive);
    bool IsComplete(const AchievementDefinition& achievement) const;
    void UnlockState(const_string_ref name, AchievementState& state);

    CounterMap m_counters;
    AchievementMap m_achievementStates;
    // In counter-table order; they point into m_counters, whose elements never move.
    std::vector<const Counter*> m_globalCounters;
    std::vector<const Counter*> m_savedCounters;

    CounterChangedEvent m_counterChangedEvent;
    UnlockedEvent m_unlockedEvent;
    Event<> m_resetEvent;
    Event<> m_sectionWrittenEvent;
};

} // namespace vek
