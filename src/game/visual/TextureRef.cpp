/*
 * Turns a texture's pixel region into the normalised corner coordinates that quads use, for one
 * holder or for one per tile of a tileset.
 */
#include "game/visual/TextureRef.h"

#include "engine/graphics/textures/TextureHandler.h"

namespace vek {

void TextureRef::Load(const std::string& name, TextureHandler& textures)
{
    if (!name.empty())
        texture = textures.GetTexture(name);
    if (!texture.physical)
        return;
    const PhysicalTexture& physical = *texture.physical;
    const fpRect& region = texture.region;
    // A region at x 32, 64 wide, in a texture 256 wide gives left 0.125 and right 0.375.
    left = region.x * physical.inverseWidth;
    top = region.y * physical.inverseHeight;
    right = (region.x + region.width) * physical.inverseWidth;
    bottom = (region.y + region.height) * physical.inverseHeight;
}

void TextureRef::LoadList(std::vector<TextureRef>& holders, const std::vector<Tileset::Tile>& tiles,
                          TextureHandler& textures)
{
    holders.resize(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i)
        holders[i].Load(tiles[i].file, textures);
}

} // namespace vek
