#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "game/world/tilemap/TileMap.h"

#include <memory>

namespace vek::test {

// A light layer holding the sample light cone as one decal at the given place on the ship.
inline std::shared_ptr<TileMapLayer> ConeLightLayer(fpVector2 position)
{
    auto group = std::make_shared<Patchset::Layer>();
    Patchset::Decal cone;
    cone.kind = Patchset::Decal::KindType::Texture;
    cone.assetName = const_string_ref("Textures/Lights/cone");
    cone.position = position;
    group->decals.push_back(cone);
    auto light = std::make_shared<TileMapLayer>();
    light->light = true;
    SourceLayer source;
    source.layer = group;
    light->sourceLayers.push_back(source);
    return light;
}

} // namespace vek::test
