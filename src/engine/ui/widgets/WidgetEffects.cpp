/*
 * Runs a widget's particle effects as one group in the order they were added. Position and scale
 * are written straight to the effects present at the time, so one added later has its own until
 * the next call.
 */
#include "engine/ui/widgets/WidgetEffects.h"

#include "engine/foundation/math/fpMatrix4.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/particles/ParticleManager.h"
#include "engine/graphics/batches/QuadBatch.h"

#include <algorithm>

namespace vek {

bool WidgetEffects::Add(const std::string& name, bool force)
{
    if (!force && std::any_of(m_effects.begin(), m_effects.end(),
                              [&name](const Entry& entry) { return entry.name == name; }))
        return false;
    if (m_particleManager == nullptr || !m_particleManager->HasEffect(name))
        return true;
    m_effects.push_back({name, m_particleManager->CreateEffect(name)});
    return true;
}

void WidgetEffects::SetPosition(const fpVector2& position)
{
    for (Entry& entry : m_effects)
        entry.effect->position = position;
}

void WidgetEffects::SetScale(float scale)
{
    for (Entry& entry : m_effects)
        entry.effect->scale = fpVector2(scale, scale);
}

void WidgetEffects::Update(float dt)
{
    for (Entry& entry : m_effects)
        entry.effect->Update(dt);
    // Dropped right after the step that finished them, so they are not drawn again.
    std::erase_if(m_effects, [](const Entry& entry) { return entry.effect->IsFinished(); });
}

void WidgetEffects::Draw(DrawContext& context)
{
    // Tested first, so a widget with no effects does not break up the batch.
    if (m_effects.empty() || context.quadBatch == nullptr)
        return;
    QuadBatch& batch = *context.quadBatch;
    // The blend mode is fixed at Begin, so each change needs an End first. The batch must arrive
    // begun and is handed back begun.
    batch.End();
    batch.Begin(kBlendPremultiplied, fpMatrix4::Identity());
    for (const Entry& entry : m_effects)
        entry.effect->Draw(batch);
    batch.End();
    batch.Begin(kBlendAlpha, fpMatrix4::Identity());
}

} // namespace vek
