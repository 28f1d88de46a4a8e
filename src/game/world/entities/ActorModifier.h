#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vek {

class InputArchive;
class ModifierDefinition;
class OutputArchive;

// One instance of a modifier on an actor: its rounds left, whether it is still to be presented, the
// effects it shows and the actor whose area rule applied it.
struct ActorModifier
{
    ActorModifier() = default;
    // Fresh, for the definition's rounds.
    explicit ActorModifier(std::shared_ptr<const ModifierDefinition> definition);

    void Save(OutputArchive& out) const;
    // Throws InputArchive::CorruptData, "Invalid modifier definition" for a name the table lacks.
    void Load(InputArchive& in);

    int32_t RemainingRounds = 0;
    // Not presented yet.
    bool Fresh = true;
    std::vector<uint32_t> OngoingEffects; // entity ids
    uint32_t Source = 0;                  // entity id; 0 none
    std::shared_ptr<const ModifierDefinition> Definition;
};

} // namespace vek
