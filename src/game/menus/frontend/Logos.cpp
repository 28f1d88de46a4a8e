/*
 * Plays the named logo sprites one after another from the constructor on, then picks the state to
 * follow.
 */
#include "game/menus/frontend/Logos.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/system/SystemStates.h"

namespace vek {

Logos::Logos(System::MessageHandler sendMessage, SystemComponents& components)
    : StartupState(std::move(sendMessage), components, kSpriteFile, ColorWhite())
{
    ShowNext();
}

bool Logos::ShowNext()
{
    // With one name, the first call starts it and leaves m_next at 1, so the second returns false.
    if (m_next >= m_names.size())
        return false;
    StartSprite(m_names[m_next++]);
    return true;
}

int32_t Logos::GetNextState() const
{
    const SettingsHandler* settings = SettingsHandler::Instance();
    return settings && settings->GetBool(kSkipIntroSetting) ? System::kStateMenus : System::kStateSaveInfo;
}

} // namespace vek
