#pragma once

#include "engine/foundation/settings/LanguageDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/menus/options/OptionsLanguage.h"
#include "game/menus/options/OptionsMenu.h"
#include "game/menus/options/OptionsMenuItem.h"
#include "platform/files/UserDefaultsFile.h"

#include "OptionsFixture.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vek::test {

// The options fixture with the engine's volumes, the sample languages, a menu definition of the readers'
// defaults for the test to change, and the desktop's settings file in the test's user folder.
class OptionsMenuFixture : public OptionsFixture
{
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        // As the engine declares them at start-up.
        Settings().Register("MusicVolume", "", Variant(0.64f), SettingsHandler::kPersistent,
                            SettingsHandler::kPublic);
        Settings().Register("SoundVolume", "", Variant(1.0f), SettingsHandler::kPersistent,
                            SettingsHandler::kPublic);
        if (LanguageDefinition::GetTable().GetCount() == 0)
            const_cast<DefinitionTable<LanguageDefinition>&>(LanguageDefinition::GetTable())
                .LoadFile("Definitions/languages.xml");
        m_settingsFile = m_user / "settings.cfg";
        SettingsHandler::Instance()->SetUserDefaults(std::make_shared<UserDefaultsFile>(m_settingsFile));
        OptionsLanguage::Reset();
    }
    void TearDown() override
    {
        m_menu.reset();
        OptionsLanguage::Reset();
        OptionsFixture::TearDown();
    }

    std::shared_ptr<OptionsMenu> Open()
    {
        m_menu = std::make_shared<OptionsMenu>(&m_options, false, &m_definition);
        return m_menu;
    }
    // The ids of the current page's rows.
    std::vector<std::string> Rows(size_t category) const
    {
        std::vector<std::string> ids;
        for (const auto& item : m_menu->GetCategories()[category].items)
            ids.push_back(item->GetDescriptionTextId());
        return ids;
    }
    std::vector<std::string> Categories() const
    {
        std::vector<std::string> ids;
        for (const OptionsCategory& category : m_menu->GetCategories())
            ids.push_back(category.descriptionTextId);
        return ids;
    }
    SettingsHandler& Settings() const { return *SettingsHandler::Instance(); }
    bool SettingsFileExists() const { return std::filesystem::exists(m_settingsFile); }

    MenuDefinition m_definition;
    std::shared_ptr<OptionsMenu> m_menu;
    std::string m_settingsFile;
};

} // namespace vek::test
