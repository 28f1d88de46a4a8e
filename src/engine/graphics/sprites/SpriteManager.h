#pragma once

#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/sprites/SpriteSetReader.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/runtime/assets/Asset.h"

#include <string>
#include <vector>

namespace vek {

// The sprite set of one folder, named by the folder that holds its "spriteset.dat" ("SpriteSet"). Loading
// reads the set and its "atlas.lst", whose pages it holds while it lives; it throws AssetLoadError for a
// bad or missing file. Creating sprites touches no GL, so any thread may.
class SpriteManager : public Asset
{
public:
    static constexpr const char* kFileName = "spriteset.dat";
    static constexpr const char* kAtlasListName = "atlas.lst";

    static bool SpriteSetExists(const std::string& folder);

    void Load(const char* name, AssetHandler& handler) override;

    bool HasSprite(const std::string& name) const { return m_data.byName.contains(name); }
    // A new tree at (0, 0) with its transforms computed; null when the set has no such sprite.
    SpritePtr CreateSprite(const std::string& name) const;
    // Whether the sprite's root has the animation.
    bool HasAnimation(const std::string& spriteName, const std::string& animationName) const;
    size_t GetSpriteCount() const { return m_data.sprites.size(); }

private:
    SpriteSetData m_data;
    std::vector<Texture> m_heldPages;
};

} // namespace vek
