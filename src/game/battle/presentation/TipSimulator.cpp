/*
 * Picks a tip when an encounter starts and types it into the world's message record, which holds
 * the progress of the typing. Control runs from ShowTip through SelectTip to StartTyping, then to
 * UpdateTyping on each Update while there is text. The record's State is 0 in the start delay, 1
 * while the prefix is typed, 2 for the pause and the rest of the text, 3 for the hold and 4 for
 * the display time that ends in clearing. Test mode replaces the choice of tip but uses the same
 * typing.
 */
#include "game/battle/presentation/TipSimulator.h"

#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/text/TextMarkup.h"
#include "engine/runtime/debug/DebugOption.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/presentation/TipDefinition.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"

#include <algorithm>

namespace vek {
namespace {

// These times are in seconds. A fully typed tip stays for the hold and then the display duration,
// 3 + 4 = 7 in all.
constexpr float kStartDelay = 0.5f;
constexpr float kPrefixPause = 1.0f;
constexpr float kHoldTime = 3.0f;
constexpr float kDisplayDuration = 4.0f;
constexpr float kCharacterTime = 0.03f;
constexpr float kTestStartDelay = 0.1f;
constexpr float kTestLongestDelay = 1.0f;

bool HasLine(const std::string& id)
{
    const LocalizationHandler* localization = LocalizationHandler::Instance();
    return localization && localization->HasLine(id);
}

std::string TipText(const std::string& id)
{
    return "{color 0.54,0.91,1.0,1}" + LocalizationHandler::LineOrKey("tip_prefix") + "{color reset} " +
           LocalizationHandler::LineOrKey(id);
}

int32_t PrefixLength()
{
    // Works as a position in TipText because the prefix comes first there and the colour markup is
    // not counted as visible.
    return int32_t(CountVisibleCharacters(LocalizationHandler::LineOrKey("tip_prefix")));
}

} // namespace

std::vector<std::string> TipSimulator::ExpandTipName(const std::string& name)
{
    std::vector<std::string> ids;
    const size_t star = name.find('*');
    if (star == std::string::npos) {
        if (HasLine(name))
            ids.push_back(name);
        return ids;
    }
    const std::string stem = name.substr(0, star);
    for (int number = 0;; ++number) {
        // With lines for "hint0", "hint1" and "hint3", the name "hint*" gives the first two: the
        // gap at 2 ends the search. Without a localization handler it ends at 0 with an empty
        // list.
        std::string id = stem + std::to_string(number);
        if (!HasLine(id))
            return ids;
        ids.push_back(std::move(id));
    }
}

TipSimulator::TipSimulator(Simulator&, World& world) : m_world(world)
{
    DebugOption(DebugOption::kButton, "testTips", "game debug");
    const auto& table = TipDefinition::GetTable();
    for (size_t i = 0; i < table.GetCount(); ++i) {
        const TipDefinition& tip = *table.GetAt(i);
        // The ids are looked up once, here, so the text lines must be loaded before the simulator
        // is made. The entry points into the definition table, which has to outlive it.
        TipEntry entry{&tip, ExpandTipName(tip.Name)};
        // A priority tip is remembered as shown by its name, so it must be one line.
        if (tip.Priority > 0 && entry.ids.size() != 1)
            LogHandler::Log(LogChannel::kDefinitions, LogHandler::kWarning,
                            "Tips: the priority tip '" + tip.Name +
                                "' is not exactly one line; it is never shown");
        m_tips.push_back(std::move(entry));
    }
    m_encounterStarted = world.EncounterStarted.Connect(this, &TipSimulator::ShowTip);
}

TipSimulator::~TipSimulator() = default;

bool TipSimulator::IsAvailable(const TipDefinition& tip) const
{
    if (tip.Disabled)
        return false;
    const Persistent& persistent = m_world.GetSession().GetPersistent();
    // A tip tied to an encounter is available during that encounter and, once it was visited, in
    // later ones too.
    if (!tip.StartEncounter.empty() && !m_world.MatchesCurrentEncounter(tip.StartEncounter, false)) {
        const auto entry = persistent.Encounters.find(tip.StartEncounter);
        if (entry == persistent.Encounters.end() || !entry->second.Visited)
            return false;
    }
    if (!tip.RequiresCharacter.empty()) {
        const PersonaState* persona = persistent.PersonaStates.Find(tip.RequiresCharacter);
        // MinLevel counts only together with a required character, who must be in the crew and
        // have a persona state.
        if (!ItemCollection::ContainsName(persistent.Items.Crew, tip.RequiresCharacter) || !persona ||
            persona->GetLevel("upgrades") < tip.MinLevel)
            return false;
    }
    return true;
}

std::string TipSimulator::SelectTip()
{
    std::set<std::string>& shown = m_world.GetSession().GetPersistent().ShownTips;
    const TipEntry* best = nullptr;
    std::vector<const std::string*> candidates;
    for (const TipEntry& entry : m_tips) {
        const TipDefinition& tip = *entry.definition;
        if (!IsAvailable(tip))
            continue;
        if (tip.Priority > 0) {
            if (entry.ids.size() != 1)
                continue;
            // The strict comparison keeps the first in table order on a tie: unshown priorities 2,
            // 5, 5 come up as the first 5, the second 5, then 2.
            if (!shown.contains(tip.Name) && (!best || tip.Priority > best->definition->Priority))
                best = &entry;
        }
        // Each line is one candidate, so a tip with five lines is drawn five times as often as a
        // tip with one. A priority tip already shown takes part here as well.
        for (const std::string& id : entry.ids)
            candidates.push_back(&id);
    }
    if (best) {
        // Marked when chosen, not when typed, so each call of SelectTip can use up a priority tip.
        shown.insert(best->definition->Name);
        return best->ids.front();
    }
    if (candidates.empty())
        return {};
    return *candidates[size_t(Random::GetGlobal().NextInt(int(candidates.size())))];
}

void TipSimulator::ShowTip()
{
    // Cleared before the choice, so an old message goes even when no tip is available.
    m_world.Message.Clear();
    const std::string id = SelectTip();
    if (id.empty())
        return;
    StartTyping(id, kStartDelay);
    const EncounterDefinition* encounter = m_world.CurrentEncounter.get();
    if (encounter && !encounter->localizedNameId.empty())
        m_world.Message.Title = LocalizationHandler::LineOrKey(encounter->localizedNameId);
}

void TipSimulator::StartTyping(const std::string& id, float delay)
{
    MessageRecord& message = m_world.Message;
    // State and the count of shown characters are not reset here; callers clear the record first.
    message.Text = TipText(id);
    message.FullCharacters = int32_t(CountVisibleCharacters(message.Text));
    message.StateTimer = delay;
}

void TipSimulator::Update(const UpdateInfo& frame)
{
    // Runs before the typing, so a display time it ends is seen by UpdateTyping in the same
    // update.
    if (testMode)
        UpdateTestMode();
    if (!m_world.Message.Text.empty())
        UpdateTyping(frame.dt);
}

void TipSimulator::UpdateTestMode()
{
    MessageRecord& message = m_world.Message;
    if (!message.Text.empty() && message.State == 4)
        message.DisplayTime = message.DisplayDuration;
    if (message.Text.empty()) {
        size_t index = m_testIndex;
        const std::string* next = nullptr;
        // Treats the id lists as one long list. With lists of 1, 3 and 2 ids, index 2 becomes 1
        // after the first entry and picks the second entry's ids[1]; index 6 finds nothing and
        // ends the mode.
        for (const TipEntry& entry : m_tips) {
            if (index < entry.ids.size()) {
                next = &entry.ids[index];
                break;
            }
            index -= entry.ids.size();
        }
        if (next) {
            ++m_testIndex;
            message.Clear();
            StartTyping(*next, kTestStartDelay);
        } else {
            testMode = false;
            m_testIndex = 0;
        }
    }
    // Cuts the three-second hold to one second; shorter delays pass unchanged.
    message.StateTimer = std::min(message.StateTimer, kTestLongestDelay);
}

void TipSimulator::UpdateTyping(float dt)
{
    MessageRecord& message = m_world.Message;
    if (message.StateTimer > 0.0f) {
        message.StateTimer -= dt;
        if (message.StateTimer <= 0.0f) {
            if (message.State == 0) {
                message.TargetCharacters = PrefixLength();
                message.State = 1;
            } else if (message.State == 2) {
                // State stays 2 while the rest is typed; the check at the end moves on once the
                // longer target is reached.
                message.TargetCharacters = message.FullCharacters;
            } else if (message.State == 3) {
                message.State = 4;
                message.DisplayTime = 0.0f;
                message.DisplayDuration = kDisplayDuration;
            }
        }
    }
    if (message.DisplayDuration > 0.0f) {
        message.DisplayTime += dt;
        if (message.DisplayTime >= message.DisplayDuration) {
            message.Clear();
            return;
        }
    }
    if (message.ShownCharacters < message.TargetCharacters) {
        message.CharacterTimer += dt;
        if (message.CharacterTimer >= kCharacterTime) {
            // The remainder is kept, not zeroed: two steps of 0.016 make 0.032, which types one
            // character and leaves 0.002. One update types at most one character, however long the
            // step.
            message.CharacterTimer -= kCharacterTime;
            ++message.ShownCharacters;
            m_world.PlaySound("tip_text", 1.0f, 1.0f);
        }
    }
    // The pause of state 2 runs while its target still is the prefix; only then is the rest typed.
    const bool typed = message.ShownCharacters >= message.TargetCharacters;
    if (message.State == 1 && typed) {
        message.TargetCharacters = PrefixLength();
        message.State = 2;
        message.StateTimer = kPrefixPause;
    } else if (message.State == 2 && typed && message.StateTimer <= 0.0f) {
        message.State = 3;
        message.StateTimer = kHoldTime;
    }
}

} // namespace vek
