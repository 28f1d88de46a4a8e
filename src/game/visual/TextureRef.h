#pragma once

#include "engine/graphics/textures/Texture.h"
#include "game/world/levels/Tileset.h"

#include <string>
#include <vector>

namespace vek {

class TextureHandler;

// A texture kept with the texture coordinates of its region, for quads drawn again and again without a
// lookup. A new one is empty: no physical texture, a zero region and rectangle. Whenever it has a physical
// texture the rectangle is its region over the physical size.
struct TextureRef
{
    Texture texture;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    // An empty name keeps the texture, an unknown one empties it (loading on a cache miss); the rectangle
    // then follows the texture when it has a physical one and stays as it was otherwise.
    void Load(const std::string& name, TextureHandler& textures);
    // As many holders as tiles, holder i loaded from tile i's image file.
    static void LoadList(std::vector<TextureRef>& holders, const std::vector<Tileset::Tile>& tiles,
                         TextureHandler& textures);
};

} // namespace vek
