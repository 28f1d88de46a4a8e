#pragma once

#include "game/menus/extras/ExtrasColumnMenu.h"

#include <cstddef>
#include <cstdint>

namespace vek {

class ProfileList;
struct SystemComponents;

// The story cutscenes unlocked so far, one button each in table order, to watch again. The buttons are
// decided once, at construction.
class CutsceneMenu : public ExtrasColumnMenu
{
public:
    static constexpr const char* kLayoutName = "menu_extras";
    // Any profile in a new-game-plus run unlocks at least the cutscenes up to this index.
    static constexpr int64_t kNewGamePlusUnlocked = 4;

    // Reads the profile list of the components, under the "default" menu definition.
    CutsceneMenu(MenuComponents* context, const SystemComponents& components);
    // options: null for every option's default.
    CutsceneMenu(MenuComponents* context, const SystemComponents& components, const MenuDefinition* options);

    // The highest index unlocked, -1 for none, never past the table's last: the furthest cutscene seen
    // ("Game.CutscenesPlayed"); while that is 2 or less, also every readable profile's progress, a
    // campaign under way unlocking up to its territory index + 1.
    static int64_t GetHighestUnlocked(int32_t played, const ProfileList* profiles, size_t tableSize);

    // Hands the name of the table's cutscene to OnPlay.
    void Play(size_t index);

    std::function<void(const std::string& name)> OnPlay;
};

} // namespace vek
