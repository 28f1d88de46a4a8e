#include "engine/ui/menus/MenuComponents.h"

#include <utility>

namespace vek {

MenuComponents::MenuComponents(AssetHandler* assetHandler, IInputHandler* inputHandler,
                               ISoundPlayer* soundPlayer, FontRegistry* fontRegistry, std::string clickSound,
                               std::string cancelSound)
    : assetHandler(assetHandler), inputHandler(inputHandler), soundPlayer(soundPlayer),
      fontRegistry(fontRegistry), clickSound(std::move(clickSound)), cancelSound(std::move(cancelSound))
{
}

} // namespace vek
