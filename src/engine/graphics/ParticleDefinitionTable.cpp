/*
 * Loads a particle asset by checking that its file is in the bundle, without reading its contents.
 */
#include "engine/graphics/ParticleDefinitionTable.h"

#include "engine/foundation/CheckReleaseError.h"
#include "engine/foundation/FileHandler.h"

#include <string>

namespace vek {

void ParticleDefinitionTable::Load(const char* name, AssetHandler&)
{
    SetLoadState(kLoading);
    const std::string path = name;
    // Checked before kLoaded is set, so a missing file is not marked loaded.
    VEK_CHECK(FileHandler::FileExists(path, FileHandler::kBundle), "File missing in bundle: " + path);
    SetLoadState(kLoaded);
}

} // namespace vek
