#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vek {

class InputArchive;
class ModifierDefinition;
class OutputArchive;

// A modifier applied to an actor, for its turns left.
struct ActorModifier
{
    ActorModifier() = default;
    // Lasts the definition's rounds.
    explicit ActorModifier(std::shared_ptr<const ModifierDefinition> definition);

    void Save(OutputArchive& out) const;
    // Throws InputArchive::CorruptData, "Invalid modifier definition" for a name the table lacks.
    void Load(InputArchive& in);

    int32_t Duration = 0; // turns
    bool Active = true;
    std::vector<int32_t> Values; // kept by the modifier simulators
    int32_t Value = 0;
    std::shared_ptr<const ModifierDefinition> Definition;
};

} // namespace vek
