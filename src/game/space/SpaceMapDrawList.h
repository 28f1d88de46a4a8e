#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "game/space/SpaceMapDrawEntry.h"
#include "game/visual/RigidCharacterFactory.h"

#include <cstdint>
#include <vector>

namespace vek {

class QuadBatch;

// The space map's things to draw in one frame, collected in order, sorted by depth and drawn through one
// batch: effects in premultiplied blending, figures, sprites and labels in alpha blending, the batch ended
// and begun again whenever the blend changes.
class SpaceMapDrawList
{
public:
    void Clear() { m_entries.clear(); }
    void AddEffect(ParticleEffect& effect, float depth, int32_t order = 0);
    // The figure, and each visible effect riding on it, behind or in front as its entry says.
    void AddCharacter(const RigidCharacter& character);
    void AddSprite(const SpaceMapSprite& sprite, const fpVector2& position);
    void AddLabel(const FontLayout& label, float depth, uintptr_t font);
    void Sort();
    // Leaves the batch begun for the last kind drawn; the caller ends it.
    void Draw(QuadBatch& batch) const;

    const std::vector<SpaceMapDrawEntry>& GetEntries() const { return m_entries; }

private:
    SpaceMapDrawEntry& Add(int32_t kind, float depth);

    std::vector<SpaceMapDrawEntry> m_entries;
    std::vector<CollectedEmitter> m_emitters;
};

} // namespace vek
