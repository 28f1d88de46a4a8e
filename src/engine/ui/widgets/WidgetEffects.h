#pragma once

#include "engine/foundation/math/fpVector2.h"

#include <memory>
#include <string>
#include <vector>

namespace vek {

class ParticleEffect;
class ParticleManager;
struct DrawContext;

// The particle effects a widget plays around itself, oldest first; finished ones drop out. The owner
// places them before each update and draws them in its own pass. Main thread only.
class WidgetEffects
{
public:
    // Not owned; null plays nothing.
    explicit WidgetEffects(ParticleManager* particleManager) : m_particleManager(particleManager) {}

    // False, starting nothing, when an effect of that name runs and force is off; true otherwise, even for
    // a name the set does not define (then nothing starts).
    bool Add(const std::string& name, bool force);
    void SetPosition(const fpVector2& position);
    void SetScale(float scale);
    void Update(float dt);
    // In the premultiplied blend mode, then back to the HUD's normal mode.
    void Draw(DrawContext& context);

    size_t GetCount() const { return m_effects.size(); }

private:
    struct Entry
    {
        std::string name;
        std::shared_ptr<ParticleEffect> effect;
    };

    ParticleManager* m_particleManager;
    std::vector<Entry> m_effects;
};

} // namespace vek
