/*
 * Collects pointers to what the map shows, sorts them and draws them through the caller's batch.
 * The public Add methods share one private Add, which numbers the entries, and a figure also
 * brings in its riding effects at its own depth. The calls go Clear, the Add methods, Sort, then
 * Draw. What the entries point at must stay alive and in place until Draw is done.
 */
#include "game/space/SpaceMapDrawList.h"

#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/particles/ParticleEffect.h"
#include "engine/graphics/text/FontLayout.h"
#include "game/definitions/presentation/EffectDefinition.h"
#include "game/space/SpaceMapSprite.h"

#include <algorithm>

namespace vek {

SpaceMapDrawEntry& SpaceMapDrawList::Add(int32_t kind, float depth)
{
    // The returned reference holds only until the next Add, since a growing vector moves its
    // entries.
    SpaceMapDrawEntry& entry = m_entries.emplace_back();
    entry.kind = kind;
    entry.depth = depth;
    entry.sequence = static_cast<uint32_t>(m_entries.size() - 1);
    return entry;
}

void SpaceMapDrawList::AddEffect(ParticleEffect& effect, float depth, int32_t order)
{
    SpaceMapDrawEntry& entry = Add(SpaceMapDrawEntry::kEffect, depth);
    entry.order = order;
    entry.effect = &effect;
}

void SpaceMapDrawList::AddCharacter(const RigidCharacter& character)
{
    Add(SpaceMapDrawEntry::kCharacter, character.depth).character = &character;
    m_emitters.clear();
    RigidCharacterFactory::CollectEmitters(character, m_emitters);
    for (const CollectedEmitter& emitter : m_emitters) {
        // An emitter without an entry counts as in front. The figure has order 0, so at its depth
        // -1 draws before it and 1 after it.
        const bool behind = emitter.entry && emitter.entry->ordering != EffectParticle::kInFront;
        AddEffect(*emitter.effect, character.depth, behind ? -1 : 1);
    }
}

void SpaceMapDrawList::AddSprite(const SpaceMapSprite& sprite, const fpVector2& position)
{
    SpaceMapDrawEntry& entry = Add(SpaceMapDrawEntry::kSprite, sprite.depth);
    entry.sprite = &sprite;
    entry.position = position;
    entry.group = sprite.texture.GetGLName();
}

void SpaceMapDrawList::AddLabel(const FontLayout& label, float depth, uintptr_t font)
{
    SpaceMapDrawEntry& entry = Add(SpaceMapDrawEntry::kLabel, depth);
    entry.label = &label;
    entry.group = font;
}

void SpaceMapDrawList::Sort()
{
    // std::sort is not stable; the sequence compared last keeps otherwise equal entries in the
    // order they were added.
    std::sort(m_entries.begin(), m_entries.end(), SpaceMapDrawEntry::DrawsBefore);
}

void SpaceMapDrawList::Draw(QuadBatch& batch) const
{
    // No blend has begun yet, so the first entry begins the batch without ending one. An empty
    // list leaves the batch untouched.
    int32_t running = -1;
    for (const SpaceMapDrawEntry& entry : m_entries) {
        const int32_t blend = entry.kind == SpaceMapDrawEntry::kEffect ? kBlendPremultiplied : kBlendAlpha;
        if (blend != running) {
            if (running >= 0)
                batch.End();
            batch.Begin(blend, fpMatrix4::Identity());
            running = blend;
        }
        switch (entry.kind) {
        case SpaceMapDrawEntry::kEffect:
            entry.effect->depth = entry.depth;
            entry.effect->Draw(batch);
            break;
        case SpaceMapDrawEntry::kCharacter:
            entry.character->Draw(batch);
            break;
        case SpaceMapDrawEntry::kSprite: {
            const Texture& texture = entry.sprite->texture;
            // This leaves the switch, not the loop: the entry is skipped and the rest are still
            // drawn.
            if (texture.IsEmpty())
                break;
            const float w = texture.region.width, h = texture.region.height;
            batch.AddTexture(texture, fpRect(0.0f, 0.0f, w, h), entry.position + entry.sprite->offset,
                             ColorWhite(), fpVector2(w / 2.0f, h / 2.0f),
                             fpVector2(entry.sprite->scale, entry.sprite->scale), 0.0f, entry.depth);
            break;
        }
        default:
            FontLayout::Draw(*entry.label, batch, ColorWhite(), MakeTranslation(0.0f, 0.0f, entry.depth));
            break;
        }
    }
}

} // namespace vek
