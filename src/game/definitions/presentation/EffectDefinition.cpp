/*
 * Loads effect rows: a few settings for the whole effect and a list of particle effects, each with
 * an ordering and packed flags. Parse sets the former but appends the particles, and ReadParticle
 * starts each of them from the struct's defaults, so no particle takes flags or ordering from an
 * earlier one.
 */
#include "game/definitions/presentation/EffectDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

#include <array>
#include <string_view>

namespace vek {
namespace {

// Written only by the loader while stage 2 loads.
DefinitionTable<EffectDefinition> g_table("EffectDefinitions", "Effect", "Name", "Definitions/effects.xml",
                                          2);

// In bit order.
constexpr std::array<const char*, 8> kFlagAttributes{"IsLit",         "IsLight",        "HideOnDisable",
                                                     "ForceRestart",  "IgnoreRotation", "DontMirror",
                                                     "ScaleToParent", "UseSmokeOverlay"};

// A word outside the three keeps the current ordering.
int32_t ReadOrdering(const pugi::xml_node& element, int32_t current)
{
    // A missing attribute reads as an empty string, which matches no word. The comparison is
    // case-sensitive.
    const std::string_view word = element.attribute("Ordering").value();
    if (word == "in_front")
        return EffectParticle::kInFront;
    if (word == "behind")
        return EffectParticle::kBehind;
    if (word == "behind_tiles")
        return EffectParticle::kBehindTiles;
    return current;
}

EffectParticle ReadParticle(const pugi::xml_node& element)
{
    EffectParticle particle;
    particle.name = const_string_ref(element.child_value());
    // The position in kFlagAttributes picks the bit, so the array must keep the order of FlagBits:
    // "ForceRestart" at position 3 gives the mask 1 << 3 = 8, which is kForceRestart. The current
    // bit is the default, so an absent attribute leaves it unchanged.
    for (size_t bit = 0; bit < kFlagAttributes.size(); ++bit) {
        const uint8_t mask = static_cast<uint8_t>(1u << bit);
        if (ReadAttributeBool(element, kFlagAttributes[bit], (particle.flags & mask) != 0))
            particle.flags |= mask;
        else
            particle.flags &= static_cast<uint8_t>(~mask);
    }
    particle.ordering = ReadOrdering(element, particle.ordering);
    return particle;
}

} // namespace

const DefinitionTable<EffectDefinition>& EffectDefinition::GetTable()
{
    return g_table;
}

void EffectDefinition::Parse(const pugi::xml_node& row)
{
    spawnSound = ReadChildName(row, "SpawnSound", spawnSound);
    filterGroup = ReadChildName(row, "FilterGroup", filterGroup);
    ignoreRotation = ReadChildBool(row, "IgnoreRotation", ignoreRotation);
    center = ReadChildBool(row, "Center", center);
    requireBone = ReadChildBool(row, "RequireBone", requireBone);
    // Called even when the row lacks the element, and then given a null node.
    constantSound.Parse(row.child("ConstantSound"));
    // Added after the template's particle effects, or those of the row an override changes.
    for (const pugi::xml_node element : row.children("ParticleEffect"))
        particleEffects.push_back(ReadParticle(element));
}

} // namespace vek
