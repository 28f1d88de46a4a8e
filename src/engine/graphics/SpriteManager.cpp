/*
 * Loading a sprite set only checks that its data file is there; the loaded state is set last, so a
 * failed check never reaches it.
 */
#include "engine/graphics/SpriteManager.h"

#include "engine/foundation/CheckReleaseError.h"
#include "engine/foundation/FileHandler.h"
#include "engine/foundation/PathUtils.h"

#include <string>

namespace vek {

void SpriteManager::Load(const char* name, AssetHandler&)
{
    SetLoadState(kLoading);
    const std::string path = JoinPath(name, "spriteset.dat");
    VEK_CHECK(FileHandler::FileExists(path, FileHandler::kBundle), "File missing in bundle: " + path);
    SetLoadState(kLoaded);
}

} // namespace vek
