#pragma once

#include "game/menus/frontend/StartupState.h"

#include <string>
#include <vector>

namespace vek {

// State 0: the logo animations of "Menus/logos" in turn on white, then the notice about saving, or the
// front end at once when "Game.SkipIntroCutscene" is set.
class Logos final : public StartupState
{
public:
    static constexpr const char* kSpriteFile = "Menus/logos";
    static constexpr const char* kSkipIntroSetting = "Game.SkipIntroCutscene";

    Logos(System::MessageHandler sendMessage, SystemComponents& components);

    // Starts the next logo of the list; false when the list is used up.
    bool ShowNext();

private:
    int32_t GetNextState() const override;
    bool ShowNextOnFinish() override { return ShowNext(); }

    std::vector<std::string> m_names{"logos"};
    size_t m_next = 0;
};

} // namespace vek
