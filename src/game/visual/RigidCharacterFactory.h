#pragma once

namespace vek {

class AssetHandler;

// Makes one owner's bone-animated characters with their particle effects. A stand-in until battle
// rendering lands: it holds no particle set and makes no characters yet.
class RigidCharacterFactory
{
public:
    explicit RigidCharacterFactory(AssetHandler& /*assets*/) {}
    RigidCharacterFactory(const RigidCharacterFactory&) = delete;
    RigidCharacterFactory& operator=(const RigidCharacterFactory&) = delete;
};

} // namespace vek
