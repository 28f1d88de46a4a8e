/*
 * Stores the service pointers as given and the two cue names, and plays the cancel cue through the
 * sound player.
 */
#include "engine/ui/menus/MenuComponents.h"

#include "engine/audio/ISoundPlayer.h"

#include <utility>

namespace vek {

MenuComponents::MenuComponents(AssetHandler* assetHandler, IInputHandler* inputHandler,
                               ISoundPlayer* soundPlayer, FontRegistry* fontRegistry, std::string clickSound,
                               std::string cancelSound)
    : assetHandler(assetHandler), inputHandler(inputHandler), soundPlayer(soundPlayer),
      fontRegistry(fontRegistry), clickSound(std::move(clickSound)), cancelSound(std::move(cancelSound))
{
}

void MenuComponents::PlayCancelCue() const
{
    // Missing sound is a normal state, so callers need no test of their own.
    if (soundPlayer && !cancelSound.empty())
        soundPlayer->Play(cancelSound, 0, fpVector3(), 1.0f, 1.0f);
}

} // namespace vek
