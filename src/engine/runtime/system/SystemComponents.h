#pragma once

#include <array>
#include <memory>
#include <string_view>

namespace vek {

class AssetHandler;
class Font;
class FontRegistry;
class IInputHandler;
class IMusicPlayer;
class ISoundPlayer;
class ProfileList;
struct MenuComponents;

// The engine services every state, menu and the game receive. Owns nothing; the services outlive every
// state. A service the run has none of (no input, no sound, no game profiles) is null.
struct SystemComponents
{
    virtual ~SystemComponents() = default;

    // The font of that name in the font registry; null without a registry or such a font.
    std::shared_ptr<const Font> FindFont(std::string_view name) const;

    FontRegistry* fontRegistry = nullptr;
    ProfileList* profileList = nullptr;
    IInputHandler* inputHandler = nullptr;
    ISoundPlayer* soundPlayer = nullptr;
    std::array<IMusicPlayer*, 2> musicPlayers{};
    AssetHandler* assetHandler = nullptr;
    MenuComponents* menuComponents = nullptr;
    // The font "debug_small" of the debug overlays.
    std::shared_ptr<const Font> debugFont;
};

} // namespace vek
