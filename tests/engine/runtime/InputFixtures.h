/*
 * Writes a small content bundle for each test and mounts it through FileHandler, so input code can
 * read presets as it would from real content. SetUp writes the files, lets a derived fixture add
 * its own, mounts the two roots and then makes sure that a default row of framework constants
 * exists.
 */
#pragma once

#include "engine/foundation/files/FileHandler.h"
#include "engine/runtime/system/FrameworkConstants.h"

#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

namespace vek::test {

// A bundle of input presets and framework constants in a fresh temporary folder (root 0 is <temp>/Bundle,
// root 1 <temp>/user), mounted for the fixture's lifetime.
class InputBundleTest : public ::testing::Test
{
protected:
    // Mixes well-formed lines with awkward ones: an empty and an unknown key in a list, a
    // commented-out action, a second equals sign, an action without keys, and sensitivities with a
    // bad number, an unknown axis or a single value.
    static constexpr const char* kControlsPreset = "# Controls preset\n"
                                                   "version = 2\n"
                                                   "menu_accept = Key.Return, Gamepad.A\n"
                                                   "fire = Key.Space, , Key.Bogus, Gamepad.A\n"
                                                   "#jump = Key.J\n"
                                                   "broken = Key.A = Key.B\n"
                                                   "empty_action =\n"
                                                   "Sensitivity:Gamepad.AnalogueLeftX = 0, 0\n"
                                                   "Sensitivity:Gamepad.AnalogueLeftY = 0.2, 1\n"
                                                   "Sensitivity:Gamepad.AnalogueRightX = 0.1, oops\n"
                                                   "Sensitivity:Mouse.Nothing = 0.5, 1\n"
                                                   "Sensitivity:Gamepad.TriggerLeft = 0.3\n";

    // A derived fixture that overrides this must call it first, or nothing is mounted.
    void SetUp() override
    {
        m_temp.Write("Bundle/Config/default_controls.cfg", kControlsPreset);
        m_temp.Write("Bundle/Config/default_controls_pad.cfg", "pad_only = Gamepad.B\n");
        m_temp.Write("Bundle/Definitions/framework_constants.xml",
                     "<FrameworkConstants><Settings><Name>default</Name></Settings></FrameworkConstants>");
        WriteExtraPresets();
        // The mount has to precede the LoadFile call below, which names its file relative to the
        // bundle.
        FileHandler::Init(m_temp / "Bundle", m_temp / "user");
        // The process-wide table keeps the first "default" row it is given.
        if (!FrameworkConstants::GetTable().Find("default"))
            FrameworkConstants::GetTable().LoadFile("Definitions/framework_constants.xml");
    }

    // Runs after the standard files are written and before the mount, so an override may add
    // presets to m_temp or replace the standard ones.
    virtual void WriteExtraPresets() {}

    TempFolder m_temp;
};

} // namespace vek::test
