#pragma once

#include <string>

namespace vek {

class AssetHandler;
class FontRegistry;
class IInputHandler;
class ISoundPlayer;

// The context every menu and widget is built with. Owns nothing: the services outlive every menu.
struct MenuComponents
{
    MenuComponents(AssetHandler* assetHandler, IInputHandler* inputHandler, ISoundPlayer* soundPlayer,
                   FontRegistry* fontRegistry, std::string clickSound, std::string cancelSound);
    virtual ~MenuComponents() = default;

    // The cancel cue at volume 1 and pitch 1, when there is one and a player.
    void PlayCancelCue() const;

    AssetHandler* assetHandler;
    // Null on a host without input.
    IInputHandler* inputHandler;
    // Null while the program runs silent.
    ISoundPlayer* soundPlayer;
    FontRegistry* fontRegistry;
    // Cue names: the default click of every button, and the sound of a cancelled menu.
    std::string clickSound;
    std::string cancelSound;
};

} // namespace vek
