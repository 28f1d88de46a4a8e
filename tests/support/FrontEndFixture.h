/*
 * Prepares the process-wide file, settings, text and screen state for each test, along with asset
 * and font handlers that belong to the fixture. A derived fixture calls this SetUp before its own
 * work and this TearDown after it, since what it builds uses this state.
 */
#pragma once

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/text/FontRegistry.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/runtime/system/SystemComponents.h"

#include "LogCapture.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace vek::test {

// The built sample bundle (or another) with its fonts, English texts and the game's settings, on one
// 1920 x 1080 screen.
class FrontEndFixture : public ::testing::Test
{
protected:
    void SetUp() override { StartOn(VEK_BUNDLE_DIR); }
    void TearDown() override
    {
        LocalizationHandler::Destroy();
        SettingsHandler::Destroy();
        Screen::SetScreens({});
    }

    // The bundle folder must hold "Definitions/settings.xml", "Fonts", "Language" and "Atlases".
    void StartOn(const std::string& bundle)
    {
        // Comes first, as the loads below name their files relative to the bundle; user data goes
        // to the temporary folder.
        FileHandler::Init(bundle, m_user / "user");
        FileHandler::ScanBundle();
        RecordMainThreadAndCpuCount();
        RegisterEngineAssetTypes();
        Screen::SetScreens({Screen(fpRect(0.0f, 0.0f, 1920.0f, 1080.0f), 1920.0f, 1080.0f)});
        SettingsHandler& settings = SettingsHandler::Create();
        settings.LoadDefinitions("Definitions/settings.xml");
        settings.LoadDefinitions("Definitions/settings_game.xml");
        LocalizationHandler::Create().Load("Language");
        m_assets.LoadDefinitions();
        // Fonts load through m_assets, so its definitions must be in place by now.
        m_fonts.LoadFontList("Fonts", m_assets);
        m_components.assetHandler = &m_assets;
        m_components.fontRegistry = &m_fonts;
    }

    // Members are destroyed in reverse order, so m_components goes before the handlers it points
    // to.
    TempFolder m_user;
    LogCapture m_log;
    AssetHandler m_assets;
    FontRegistry m_fonts;
    SystemComponents m_components;
};

} // namespace vek::test
