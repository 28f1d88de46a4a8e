/*
 * Keeps one context's bindings in two maps that mirror each other: button code to actions for
 * lookups, and action to input names for listing and saving. Load reads preset lines into a
 * ConfigFile, lays the user's saved values over those lines, and only then parses them into the
 * maps. AddBinding and RemoveBinding raise m_dirty, which makes the input handler work out the
 * available actions again. Save writes the maps back into the same lines. Load does not clear the
 * maps, so it needs a fresh context; ResetToDefaults clears them itself.
 */
#include "engine/runtime/input/InputContext.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/runtime/input/ConfigFile.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/join.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/algorithm/string/trim.hpp>
#include <boost/format.hpp>
#include <boost/lexical_cast/try_lexical_convert.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

namespace vek {
namespace {

constexpr std::string_view kSensitivityPrefix = "Sensitivity:";

// Made by code at every load rather than read from the file, so they are never saved either.
constexpr std::array<std::pair<const char*, const char*>, 3> kGestureBindings = {{
    {"dummy_camera_pan", "Dummy.MousePan"},
    {"dummy_left_click", "Dummy.MouseLeftClick"},
    {"dummy_drag", "Dummy.MouseDrag"},
}};

bool IsGestureAction(const std::string& action)
{
    return std::any_of(kGestureBindings.begin(), kGestureBindings.end(),
                       [&action](const auto& binding) { return action == binding.first; });
}

// Each stick's Y axis shares its X axis's curve.
int32_t CurveAxis(int32_t axis)
{
    // Applied both when a curve is stored and when it is looked up, so m_sensitivities holds no Y
    // axis: a line for a stick's Y sets the curve of its X too.
    if (axis == kAxisGamepadAnalogueLeftY)
        return kAxisGamepadAnalogueLeftX;
    if (axis == kAxisGamepadAnalogueRightY)
        return kAxisGamepadAnalogueRightX;
    return axis;
}

std::vector<std::string> SplitList(const std::string& value)
{
    // An empty text gives one empty part and "a,,b" gives three, the middle one empty, so callers
    // must expect empty parts.
    std::vector<std::string> parts;
    boost::algorithm::split(parts, value, boost::algorithm::is_any_of(","));
    for (std::string& part : parts)
        boost::algorithm::trim(part);
    return parts;
}

// A finite number written as the whole text.
bool ParseNumber(const std::string& text, float& out)
{
    float value = 0.0f;
    // The conversion takes "inf" and "nan" as numbers, hence the second test; "0.2x" fails the
    // first, as text is left over.
    if (!boost::conversion::try_lexical_convert(text, value) || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

} // namespace

InputContext::InputContext(std::string name, std::string fileName)
    : m_name(std::move(name)), m_inputActions(16), m_actionInputs(16), m_sensitivities(16),
      m_fileName(std::move(fileName))
{
}

InputContext::~InputContext() = default;

void InputContext::Load()
{
    m_configFile = std::make_shared<ConfigFile>(m_fileName);
    m_configFile->LoadDefaults();
    // Must come before ReadBindings: the saved values replace preset text in the lines, so a
    // rebound action does not get its preset inputs as well.
    ApplyUserFile();
    ReadBindings();
    AddGestureBindings();
}

void InputContext::ResetToDefaults()
{
    // Otherwise the next start would read the old bindings back over the presets.
    if (FileHandler::FileExists(m_fileName, FileHandler::kUserData) &&
        !FileHandler::DeleteFile(m_fileName, FileHandler::kUserData))
        LogHandler::Log(
            LogChannel::kInput, LogHandler::kWarning,
            (boost::format("Input context '%1%': could not remove '%2%'; the next start reads it") % m_name %
             m_fileName)
                .str());
    m_configFile = std::make_shared<ConfigFile>(m_fileName);
    m_configFile->LoadDefaults();
    // Cleared only once the presets are read, so a throw from LoadDefaults leaves the old bindings
    // in place. ReadBindings just adds, so without this they would pile up.
    m_inputActions.clear();
    m_actionInputs.clear();
    ReadBindings();
    AddGestureBindings();
    m_dirty = true;
}

bool InputContext::Save(bool commit)
{
    if (!m_configFile)
        return false;
    // Sorted, so actions without a preset line are appended in the same order on every save.
    std::vector<const ActionInputMap::value_type*> actions;
    for (const auto& entry : m_actionInputs)
        actions.push_back(&entry);
    std::sort(actions.begin(), actions.end(),
              [](const auto* a, const auto* b) { return a->first < b->first; });
    for (const auto* entry : actions) {
        // An action with no inputs left still has its existing line emptied: "jump = Key.Space"
        // becomes "jump = ", which overrides the preset at the next load. Without a line there is
        // nothing to override, so none is added.
        const bool appendWhenMissing = !entry->second.empty() && !IsGestureAction(entry->first);
        m_configFile->SetValue(entry->first, boost::algorithm::join(entry->second, ", "),
                               appendWhenMissing ? m_configFile->GetLineCount() : -1);
        // An action read from several lines keeps all its bindings on its first and its later lines are
        // emptied: left as they were, reading the file back would bind them twice and bring back a binding
        // the player removed from one of them.
        for (int32_t occurrence = 1, index = 0;
             (index = m_configFile->FindLine(entry->first, occurrence)) >= 0; ++occurrence)
            m_configFile->SetLine(index, entry->first, "");
    }
    for (const auto& [axis, curve] : m_sensitivities) {
        const std::string key = std::string(kSensitivityPrefix) + std::string(InputAxisFromId(axis));
        m_configFile->SetValue(key, (boost::format("%1%, %2%") % curve.deadZone % curve.exponent).str(), -1);
    }
    return m_configFile->Save(commit);
}

void InputContext::AddBinding(const std::string& action, const std::string& input)
{
    const ButtonEnum id = InputKeyFromName(input);
    // Checked before either map is touched, so an unknown name cannot leave an entry on one side
    // only.
    if (id == kButtonNone)
        return;
    m_inputActions[id].push_back(action);
    m_actionInputs[action].push_back(input);
    m_dirty = true;
}

void InputContext::RemoveBinding(const std::string& action, const std::string& input)
{
    const ButtonEnum id = InputKeyFromName(input);
    if (id == kButtonNone)
        return;
    // Erases one entry at most and keeps the order of the rest, so a pair bound twice stays bound
    // once. The flag is raised only when something was erased.
    const auto removeFirst = [this](std::vector<std::string>& list, const std::string& entry) {
        const auto found = std::find(list.begin(), list.end(), entry);
        if (found == list.end())
            return;
        list.erase(found);
        m_dirty = true;
    };
    removeFirst(m_inputActions[id], action);
    removeFirst(m_actionInputs[action], input);
}

const std::vector<std::string>* InputContext::GetBindings(const std::string& action,
                                                          std::vector<std::string>& out) const
{
    const auto found = m_actionInputs.find(action);
    if (found == m_actionInputs.end())
        return nullptr;
    out.insert(out.begin(), found->second.begin(), found->second.end());
    return &found->second;
}

bool InputContext::GetActionsForInput(int32_t input, std::vector<std::string>& out) const
{
    const auto found = m_inputActions.find(input);
    if (found == m_inputActions.end())
        return false;
    out.insert(out.end(), found->second.begin(), found->second.end());
    return true;
}

bool InputContext::GetSensitivity(int32_t axis, AxisSensitivity& out) const
{
    const auto found = m_sensitivities.find(CurveAxis(axis));
    if (found == m_sensitivities.end())
        return false;
    out = found->second;
    return true;
}

bool InputContext::TakeDirty()
{
    // Reading clears the flag, so a change is reported once. The handler asks only active
    // contexts, so an inactive one keeps its flag until it is activated.
    return std::exchange(m_dirty, false);
}

void InputContext::ReadBindings()
{
    std::string key;
    std::string value;
    for (int32_t index = 0; index < m_configFile->GetLineCount(); ++index) {
        if (!m_configFile->GetLine(index, key, value))
            continue;
        const std::vector<std::string> parts = SplitList(value);
        // A commented-out "# jump = Key.Space" still counts as a key line, with the key "# jump",
        // so it has to be dropped here.
        if (key.starts_with('#'))
            continue;
        if (key.starts_with(kSensitivityPrefix)) {
            ReadSensitivity(key.substr(kSensitivityPrefix.size()), parts);
            continue;
        }
        // Gives an action with an empty value an entry too, so GetBindings returns an empty list,
        // not null. An entry from an earlier line is kept, so several lines for one action add up.
        m_actionInputs.try_emplace(key);
        for (const std::string& part : parts) {
            if (!part.empty())
                AddBinding(key, part);
        }
    }
}

void InputContext::ReadSensitivity(const std::string& axisName, const std::vector<std::string>& parts)
{
    const AxisEnum axis = InputAxisFromName(axisName);
    AxisSensitivity curve;
    // The size is tested before the parts are indexed. A line with one bad number is dropped
    // whole, leaving any earlier curve of the axis as it was.
    if (axis == kAxisNone || parts.size() != 2 || !ParseNumber(parts[0], curve.deadZone) ||
        !ParseNumber(parts[1], curve.exponent))
        return;
    m_sensitivities[CurveAxis(axis)] = curve;
}

void InputContext::ApplyUserFile()
{
    std::vector<std::string> lines;
    if (!FileHandler::FileExists(m_fileName, FileHandler::kUserData) ||
        FileHandler::ReadLines(m_fileName, lines, FileHandler::kUserData, false) == 0)
        return;
    // Only values travel: the n-th saved line of a key goes over the n-th preset line of that key, and lines
    // the presets lack are appended. The presets' "version" stays theirs; comment keys mean nothing here.
    std::string key;
    std::string value;
    std::unordered_map<std::string, int32_t> seen;
    int applied = 0;
    for (const std::string& line : lines) {
        if (!ConfigFile::SplitKeyLine(line, key, value) || key.empty() || key == "version" ||
            key.starts_with('#'))
            continue;
        // The count starts at 0, so with two preset lines for a key the first two saved lines
        // replace them, and a third, finding no line of rank 2, is appended.
        const int32_t index = m_configFile->FindLine(key, seen[key]++);
        m_configFile->SetLine(index >= 0 ? index : m_configFile->GetLineCount(), key, value);
        ++applied;
    }
    LogHandler::Log(LogChannel::kInput, LogHandler::kInfo,
                    (boost::format("Input context '%1%': %2% saved lines of '%3%' applied over the presets") %
                     m_name % applied % m_fileName)
                        .str());
}

void InputContext::AddGestureBindings()
{
    // These land in m_actionInputs like other bindings, which is why Save tests IsGestureAction
    // before adding a line.
    for (const auto& [action, input] : kGestureBindings)
        AddBinding(action, input);
}

} // namespace vek
