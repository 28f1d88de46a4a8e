#pragma once

#include "engine/foundation/math/IntegratorRK4.h"
#include "engine/foundation/math/fpVector2.h"

namespace vek {

class ProjectileDefinition;

// A shot's flight under gravity and drag, its speed capped at the definition's maximum.
class ProjectileIntegrator : public IntegratorRK4<fpVector2>
{
public:
    ProjectileIntegrator(const ProjectileDefinition& definition, fpVector2 gravity)
        : m_definition(definition), m_gravity(gravity)
    {
    }

protected:
    // Over a nominal 0.05 s, so that the cap acts on the speed the shot would reach.
    fpVector2 Derivative(const fpVector2& position, const fpVector2& velocity) const override;

private:
    const ProjectileDefinition& m_definition;
    fpVector2 m_gravity;
};

} // namespace vek
