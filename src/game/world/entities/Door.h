#pragma once

#include "game/world/entities/GameObject.h"

#include <cstdint>
#include <vector>

namespace vek {

// A game object of special type "Door": it joins rooms, and may lead to a docked ship.
class Door : public GameObject
{
public:
    struct RoomLink
    {
        int32_t TileMapId = 0;
        int32_t RoomIndex = 0;

        friend bool operator==(const RoomLink&, const RoomLink&) = default;
    };

    Door(std::shared_ptr<const GameObjectDefinition> definition, Random& random);

    void Save(OutputArchive& out) const override;
    void Load(InputArchive& in) override;

    bool DockingDoor = false;
    bool OpenOnAlarm = false;
    std::vector<RoomLink> RoomLinks; // the rooms the door joins
};

} // namespace vek
