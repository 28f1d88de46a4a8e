#pragma once

#include "engine/runtime/input/AxisSensitivity.h"
#include "engine/runtime/input/InputNames.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vek {

class ConfigFile;

// One named set of bindings from actions to input names, with a response curve per analogue axis, kept in
// a configuration file (lines "action = Key.Space, Gamepad.A" and "Sensitivity:<axis> = deadZone,
// exponent"). Built from the bundle's presets, with the user's saved file applied over them. Shared
// through std::shared_ptr; main thread only.
class InputContext
{
public:
    using ActionInputMap = std::unordered_map<std::string, std::vector<std::string>>;

    InputContext(std::string name, std::string fileName);
    InputContext(const InputContext&) = delete;
    InputContext& operator=(const InputContext&) = delete;
    ~InputContext();

    // Reads the presets, then the user's file over them when it exists, then adds the gesture bindings.
    // Throws CheckReleaseError when a listed preset cannot be read.
    void Load();
    // Drops every binding and reads the presets alone, gesture bindings included; the axis curves the
    // presets give are overwritten. The user's file is removed, so the reset holds after a restart.
    void ResetToDefaults();
    // Writes the bindings and the axis curves into the file's lines, then the file into the writable root.
    // False without a loaded file or when the write fails.
    bool Save(bool commit);

    // Input names not in the table are ignored. Binding the same pair twice stores it twice.
    void AddBinding(const std::string& action, const std::string& input);
    // Removes the first matching entry on each side.
    void RemoveBinding(const std::string& action, const std::string& input);

    // Inserts the action's input names at the front of `out`; returns the action's list, or null for an
    // action without one. The list lives until the next change of bindings.
    const std::vector<std::string>* GetBindings(const std::string& action,
                                                std::vector<std::string>& out) const;
    // Appends the actions bound to the input; false when it has none here.
    bool GetActionsForInput(int32_t input, std::vector<std::string>& out) const;
    // The sticks' Y axes share their X axis's curve. False when the axis has none.
    bool GetSensitivity(int32_t axis, AxisSensitivity& out) const;

    const std::string& GetName() const { return m_name; }
    const ActionInputMap& GetActionInputs() const { return m_actionInputs; }
    // Set by every change of bindings; the input handler takes it once per frame.
    bool TakeDirty();

private:
    void ReadBindings();
    void ReadSensitivity(const std::string& axisName, const std::vector<std::string>& parts);
    void ApplyUserFile();
    void AddGestureBindings();

    std::string m_name;
    std::unordered_map<int32_t, std::vector<std::string>> m_inputActions; // ButtonEnum -> actions
    ActionInputMap m_actionInputs;                                        // action -> input names as written
    std::unordered_map<int32_t, AxisSensitivity> m_sensitivities;         // AxisEnum -> curve
    bool m_dirty = false;
    std::string m_fileName;
    std::shared_ptr<ConfigFile> m_configFile; // null until the first load
};

} // namespace vek
