#pragma once

#include "game/world/entities/GameObject.h"

#include <string>

namespace vek {

// A game object of special type "Loot": a container of loot content.
class Loot : public GameObject
{
public:
    Loot(std::shared_ptr<const GameObjectDefinition> definition, Random& random);

    void Save(OutputArchive& out) const override;
    void Load(InputArchive& in) override;

    std::string Content; // the loot content it holds; empty: none
};

} // namespace vek
