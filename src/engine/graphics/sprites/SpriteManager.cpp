/*
 * Loads a folder's sprite set along with its atlas pages, and builds sprite trees from it by name.
 * Load fills m_data, and the lookups only read it, so they need a finished Load. Sprites share the
 * definitions but hold the manager as a plain pointer.
 */
#include "engine/graphics/sprites/SpriteManager.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/files/PathUtils.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/AssetLoadError.h"

namespace vek {

bool SpriteManager::SpriteSetExists(const std::string& folder)
{
    return FileHandler::FileExists(JoinPath(folder, kFileName), FileHandler::kBundle);
}

void SpriteManager::Load(const char* name, AssetHandler& handler)
{
    SetLoadState(kLoading);
    const std::string folder = name;
    const std::string path = JoinPath(folder, kFileName);
    // Checked before reading, so an oversized file is never pulled into memory. An unknown size
    // counts as 0 and passes.
    if (FileHandler::GetStoredSize(path, FileHandler::kBundle).value_or(0) > SpriteSetLimits::kMaxFileSize)
        throw AssetLoadError(path + ": file size exceeds limit " +
                             std::to_string(SpriteSetLimits::kMaxFileSize));
    std::string text;
    // Zero bytes may also mean an empty file, so only a file that does not exist is reported as
    // missing.
    if (FileHandler::ReadFileToString(path, text, FileHandler::kBundle) == 0 &&
        !FileHandler::FileExists(path, FileHandler::kBundle))
        throw AssetLoadError(path + ": spriteset.dat missing");
    // Pages first, so the images of the set find their page loaded.
    std::string list;
    const std::string listPath = JoinPath(folder, kAtlasListName);
    // The list is optional: without one, or with an empty one, no pages are held.
    if (FileHandler::ReadFileToString(listPath, list, FileHandler::kBundle) > 0) {
        for (const std::string& page : ReadAtlasList(
                 list, listPath, [&](const std::string& page) { return handler.HasAtlasPage(page); }))
            m_heldPages.push_back(handler.LoadAtlasPage(page));
    }
    m_data = ReadSpriteSet(text, path, [&](const std::string& image) { return handler.GetTexture(image); });
    SetLoadState(kLoaded);
}

SpritePtr SpriteManager::CreateSprite(const std::string& name) const
{
    const auto it = m_data.byName.find(name);
    if (it == m_data.byName.end())
        return nullptr;
    SpritePtr sprite(new Sprite(m_data.sprites[it->second], this, nullptr));
    // A zero step computes world transforms and colours without moving the timeline, so the sprite
    // can be drawn at once.
    sprite->Update(0.0f);
    return sprite;
}

// Looks only at the root node's animations, not at its children's.
bool SpriteManager::HasAnimation(const std::string& spriteName, const std::string& animationName) const
{
    const auto it = m_data.byName.find(spriteName);
    if (it == m_data.byName.end())
        return false;
    for (const SpriteAnimation& animation : m_data.sprites[it->second]->animations)
        if (animation.name == animationName)
            return true;
    return false;
}

} // namespace vek
