#pragma once

#include "engine/foundation/color/Color3.h"
#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

#include <cstddef>
#include <vector>

namespace vek {

// The lighting of a part of a ship: an ambient colour and a light-map factor per depth
// ("Definitions/environments.xml", stage 1). Rooms refer to an environment by its position in the table
// plus 1, and the light lookup texture has one row per position below row 0.
class EnvironmentDefinition : public DefinitionBase_AutoDecl<EnvironmentDefinition>
{
public:
    struct LightKey
    {
        float depth = 0.0f;
        Color3 ambient{1.0f, 1.0f, 1.0f};
        float lightMapFactor = 0.0f;
    };

    // The light lookup texture holds 64 rows and row 0 is reserved, so stage 1 fails on more environments.
    static constexpr size_t kMaxEnvironments = 63;

    static const DefinitionTable<EnvironmentDefinition>& GetTable();

    // Merges the row's "Light" elements into the keys: a depth already held changes only the attributes
    // given, other depths are inserted in order. Keys are never removed.
    void Parse(const pugi::xml_node& row) override;
    // Fails the stage through CheckRowCount of this kind's table.
    void PostLoad() override;
    // Throws CheckReleaseError when the table holds more environments than the light lookup texture has
    // rows for.
    static void CheckRowCount(const DefinitionTableBase& table);

    // The key at that depth, interpolated linearly between the keys around it; beyond the deepest or the
    // shallowest key, that key.
    LightKey SampleKeys(float depth) const;

    // Largest depth first, no two keys of one depth; never empty.
    const std::vector<LightKey>& GetLightKeys() const { return m_lightKeys; }

private:
    std::vector<LightKey> m_lightKeys{LightKey{}};
};

} // namespace vek
