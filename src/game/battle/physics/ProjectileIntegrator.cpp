/*
 * Turns gravity and drag into an acceleration for the RK4 base, bounded by the top speed.
 */
#include "game/battle/physics/ProjectileIntegrator.h"

#include "game/definitions/items/ProjectileDefinition.h"

namespace vek {
namespace {

constexpr float kNominalStep = 0.05f;

} // namespace

fpVector2 ProjectileIntegrator::Derivative(const fpVector2& /*position*/, const fpVector2& velocity) const
{
    fpVector2 next =
        velocity +
        (m_gravity * m_definition.GravityFactor - velocity * m_definition.AirResistance) * kNominalStep;
    if (next.Length() > m_definition.MaxSpeed)
        next = Normalized(next) * m_definition.MaxSpeed;
    // At the cap, a full nominal step lands on MaxSpeed, not beyond it.
    return (next - velocity) / kNominalStep;
}

} // namespace vek
