/*
 * Keeps named counters and unlocks achievements when their counters reach the targets. Init
 * indexes the definitions, links counters to the achievements that list them, and then loads the
 * global counters. Updates and both loaders go through UpdateCounter, which clamps, announces and,
 * if asked, checks the linked achievements; the resets write the values directly. Global counters
 * go to a checksummed, scrambled file, profile and encounter counters to the campaign save. The
 * unlocked flags are written to neither, so Init leaves every achievement locked.
 */
#include "engine/runtime/progress/AchievementProgress.h"

#include "engine/foundation/files/Crc32.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/foundation/text/ValueParsing.h"
#include "engine/runtime/progress/AchievementCounterDefinition.h"
#include "engine/runtime/progress/AchievementDefinition.h"

#include <boost/format.hpp>

#include <algorithm>
#include <string>

namespace vek {
namespace {

constexpr uint32_t kProgressVersion = 1;
constexpr size_t kInitialBuckets = 16;
constexpr size_t kInitialFileCapacity = 1000;

void Log(LogHandler::LevelType level, const boost::format& message)
{
    LogHandler::Log(LogChannel::kSystem, level, message.str());
}

// The keystream's state words: the setting's when it is declared, else the built-in pair.
Random MakeProgressKeystream()
{
    std::string key = AchievementProgress::kDefaultProgressKey;
    if (const SettingsHandler* settings = SettingsHandler::Instance();
        settings && settings->Has(AchievementProgress::kProgressKeySetting))
        key = settings->GetString(AchievementProgress::kProgressKeySetting);
    // The words are parsed as signed numbers and converted modulo 2^32, so -1 would become
    // 4294967295.
    const iVector2 words = ParseIVector2(key.c_str());
    return Random(static_cast<uint32_t>(words.x), static_cast<uint32_t>(words.y));
}

// Scrambles or unscrambles in place: the low byte of one draw per byte, from a fresh keystream.
void ScrambleProgressBytes(uint8_t* bytes, size_t length)
{
    // XOR with the same byte twice restores the original: 0x41 with 0x5A gives 0x1B, and 0x1B with
    // 0x5A gives 0x41. That needs the stream to restart on every call, so that a position meets
    // the same byte both times.
    Random keystream = MakeProgressKeystream();
    for (size_t i = 0; i < length; ++i)
        bytes[i] ^= static_cast<uint8_t>(keystream.NextUInt32());
}

} // namespace

AchievementProgress::AchievementProgress()
{
    m_counters.max_load_factor(1.0f);
    m_achievementStates.max_load_factor(1.0f);
}

AchievementProgress& AchievementProgress::Instance()
{
    static AchievementProgress instance;
    return instance;
}

void AchievementProgress::Init()
{
    Init(AchievementCounterDefinition::GetTable(), AchievementDefinition::GetTable());
}

void AchievementProgress::Init(const DefinitionTable<AchievementCounterDefinition>& counters,
                               const DefinitionTable<AchievementDefinition>& achievements)
{
    // The two pointer lists refer to elements of m_counters, so they have to be emptied along with
    // it. The events are left alone and keep their listeners.
    m_counters.clear();
    m_achievementStates.clear();
    m_globalCounters.clear();
    m_savedCounters.clear();
    m_counters.rehash(kInitialBuckets);
    m_achievementStates.rehash(kInitialBuckets);

    for (size_t i = 0; i < counters.GetCount(); ++i) {
        std::shared_ptr<const AchievementCounterDefinition> definition = counters.GetAt(i);
        Counter& counter = m_counters[definition->GetName().view()];
        counter.definition = definition;
        counter.name = definition->GetName();
        // Character and attack counters enter neither list, which is what keeps them out of both
        // saves.
        if (AchievementScope::IsGlobal(definition->GetTrackSpan()))
            m_globalCounters.push_back(&counter);
        else if (AchievementScope::IsSavedPerProfile(definition->GetTrackSpan()))
            m_savedCounters.push_back(&counter);
    }
    for (size_t i = 0; i < achievements.GetCount(); ++i) {
        std::shared_ptr<const AchievementDefinition> definition = achievements.GetAt(i);
        // The state is stored before any counter links to it; UpdateCounter relies on this when it
        // looks the name up with at(), which throws for a missing key.
        m_achievementStates[definition->GetName().view()] = {definition, false};
        for (const AchievementDefinition::CounterTarget& entry : definition->GetCounters()) {
            const auto found = m_counters.find(entry.counter.view());
            // An unknown counter gets no link, but it stays in the achievement's list and reads as
            // 0 in IsComplete. With a positive target, such an achievement can then be unlocked by
            // Unlock alone.
            if (found != m_counters.end())
                found->second.achievements.push_back(definition->GetName());
        }
    }
    LoadProgressFile();
}

void AchievementProgress::LoadProgressFile()
{
    std::shared_ptr<uint8_t[]> bytes;
    const size_t length = FileHandler::ReadFile(kProgressFile, bytes, FileHandler::kUserData, false);
    if (length == 0)
        return;
    ScrambleProgressBytes(bytes.get(), length);
    try {
        // The aliasing constructor shares ownership of the array with the archive, while bytes
        // stays usable in the handler below.
        InputArchive archive(std::shared_ptr<const void>(bytes, bytes.get()), length);
        ReadProgress(archive);
    } catch (const InputArchive::CorruptData& error) {
        // Entries read before the failure may already have been applied, so the values are cleared
        // again.
        for (auto& [name, counter] : m_counters)
            counter.value = 0;
        // Back to the bytes as they were on disk.
        ScrambleProgressBytes(bytes.get(), length);
        const bool kept =
            FileHandler::WriteFile(kRejectedProgressFile, bytes.get(), length, FileHandler::kUserData);
        // Deleted only after the copy has been written, so a failed copy leaves the original in
        // place.
        if (kept)
            FileHandler::DeleteFile(kProgressFile, FileHandler::kUserData);
        Log(LogHandler::kWarning, boost::format("Achievement progress \"%1%\" is damaged (%2%); %3%, and all "
                                                "counters start at 0") %
                                      kProgressFile % error.what() %
                                      (kept ? std::string("it was moved to \"") + kRejectedProgressFile + "\""
                                            : std::string("it could not be moved aside")));
    }
}

void AchievementProgress::ReadProgress(InputArchive& archive)
{
    archive.ReadVersion(kProgressVersion);
    const uint32_t checksum = archive.ReadUInt32();
    const ByteBuffer& buffer = archive.Buffer();
    // The position is now just past the checksum, so this covers the count and the entries but not
    // the version. Checking here rejects damaged data before an entry reaches a counter.
    InputArchive::Check(Crc32(buffer.Data() + buffer.Position(), buffer.Remaining()) == checksum,
                        "Invalid checksum");
    const uint32_t count = archive.ReadUInt32();
    for (uint32_t i = 0; i < count; ++i) {
        const std::string name = archive.ReadString();
        const int32_t value = archive.ReadInt32();
        // Loading sets values without evaluating, so it unlocks nothing. A saved value above the
        // present maximum is clamped: 500 with a maximum of 100 loads as 100.
        UpdateCounter(name, value, true, false);
    }
}

void AchievementProgress::UpdateCounter(std::string_view name, int32_t amount, bool set, bool evaluate)
{
    const auto found = m_counters.find(name);
    if (found == m_counters.end())
        return;
    Counter& counter = found->second;
    // 64 bits, so that an addition saturates at the maximum instead of wrapping.
    const int64_t old = counter.value;
    int64_t next = amount;
    if (!set) {
        if (counter.definition->GetOperation() == AchievementCounterDefinition::kMax)
            next = std::max<int64_t>(old, amount);
        else
            next = old + amount;
    }
    // An unchanged value ends here, before the event and the evaluation: with max, 5 against a
    // stored 7 gives 7 and returns. Setting a counter to the value it already holds unlocks
    // nothing either, even with evaluate.
    if (next == old)
        return;
    // Adding 10 to 95 with a maximum of 100 gives 105 and stores 100. The value is stored before
    // the event, so GetCounterValue already returns the new one to a listener.
    counter.value =
        static_cast<int32_t>(std::clamp<int64_t>(next, INT32_MIN, counter.definition->GetMaxValue()));
    m_counterChangedEvent.Emit(counter.name, counter.value);
    if (!evaluate)
        return;
    // Checks just the achievements linked to this counter in Init. One listed twice is announced
    // once, since the second pass finds it unlocked.
    for (const_string_ref achievement : counter.achievements) {
        AchievementState& state = m_achievementStates.at(achievement.view());
        if (!state.unlocked && IsComplete(*state.definition))
            UnlockState(achievement, state);
    }
}

bool AchievementProgress::IsComplete(const AchievementDefinition& achievement) const
{
    const auto& entries = achievement.GetCounters();
    // True for an empty list, but an achievement without counters is linked to none, so
    // UpdateCounter never evaluates it.
    return std::all_of(entries.begin(), entries.end(),
                       [this](const AchievementDefinition::CounterTarget& entry) {
                           return GetCounterValue(entry.counter.view()) >= entry.target;
                       });
}

void AchievementProgress::UnlockState(const_string_ref name, AchievementState& state)
{
    // Set before the event, so IsUnlocked already returns true to a listener.
    state.unlocked = true;
    m_unlockedEvent.Emit(name);
}

void AchievementProgress::ResetCounters(int32_t span)
{
    for (auto& [name, counter] : m_counters) {
        // Relies on the numeric order of the scopes: a span of 2 clears encounter, character and
        // attack counters, and 0 clears them all. Unlocked achievements stay unlocked.
        if (counter.definition->GetTrackSpan() >= span)
            counter.value = 0;
    }
}

void AchievementProgress::ResetAll()
{
    for (auto& [name, counter] : m_counters)
        counter.value = 0;
    for (auto& [name, state] : m_achievementStates)
        state.unlocked = false;
    m_resetEvent.Emit();
}

void AchievementProgress::Unlock(std::string_view name)
{
    const auto found = m_achievementStates.find(name);
    // The name passed on is the definition's own, so the event does not depend on the caller's
    // text. The counters are not touched.
    if (found != m_achievementStates.end() && !found->second.unlocked)
        UnlockState(found->second.definition->GetName(), found->second);
}

bool AchievementProgress::IsUnlocked(std::string_view name) const
{
    const auto found = m_achievementStates.find(name);
    return found != m_achievementStates.end() && found->second.unlocked;
}

int32_t AchievementProgress::GetCounterValue(std::string_view name) const
{
    const auto found = m_counters.find(name);
    return found == m_counters.end() ? 0 : found->second.value;
}

bool AchievementProgress::SaveProgressFile() const
{
    OutputArchive archive(kInitialFileCapacity);
    archive.WriteVarint(kProgressVersion);
    const size_t checksumOffset = archive.Size();
    // Reserves the checksum's place, because its value depends on what follows. The offsets are
    // taken from the archive, as the version's length can vary; with a one-byte version the
    // checksum would start at 1 and the count at 5.
    archive.WriteRaw<uint32_t>(0);
    const size_t checkedStart = archive.Size();
    archive.WriteRaw(static_cast<uint32_t>(m_globalCounters.size()));
    for (const Counter* counter : m_globalCounters) {
        archive.WriteString(counter->name.view());
        archive.WriteRaw(counter->value);
    }
    ByteBuffer& buffer = archive.Buffer();
    // Computed over the plain bytes, before scrambling, because the loader unscrambles first and
    // then checks. The range has to match the one in ReadProgress.
    const uint32_t checksum = Crc32(buffer.Data() + checkedStart, buffer.Size() - checkedStart);
    buffer.Overwrite(checksumOffset, &checksum, sizeof(checksum));

    std::vector<uint8_t> bytes(buffer.Data(), buffer.Data() + buffer.Size());
    ScrambleProgressBytes(bytes.data(), bytes.size());
    if (FileHandler::WriteFile(kProgressFile, bytes.data(), bytes.size(), FileHandler::kUserData))
        return true;
    Log(LogHandler::kWarning, boost::format("Could not write achievement progress \"%1%\"") % kProgressFile);
    return false;
}

void AchievementProgress::WriteSaveSection(OutputArchive& archive)
{
    archive.WriteVarint(kProgressVersion);
    // The section has no checksum or scrambling of its own. Count, names and values must stay in
    // the order in which ReadSaveSection reads them.
    archive.WriteRaw(static_cast<uint32_t>(m_savedCounters.size()));
    for (const Counter* counter : m_savedCounters) {
        archive.WriteString(counter->name.view());
        archive.WriteRaw(counter->value);
    }
    m_sectionWrittenEvent.Emit();
}

void AchievementProgress::ReadSaveSection(InputArchive& archive)
{
    archive.ReadVersion(kProgressVersion);
    // Nothing is zeroed first, so a counter missing from the section keeps its present value, and
    // entries applied before a throw remain.
    const uint32_t count = archive.ReadUInt32();
    for (uint32_t i = 0; i < count; ++i) {
        const std::string name = archive.ReadString();
        const int32_t value = archive.ReadInt32();
        // The name and value are both read before the lookup, so an unknown counter does not shift
        // the entries after it. The change event is emitted from the calling thread.
        UpdateCounter(name, value, true, false);
    }
}

} // namespace vek
