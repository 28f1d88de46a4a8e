#pragma once

namespace vek {

// The classic fourth-order Runge-Kutta step of a state {position, velocity} whose acceleration a derived
// class gives. The position's derivative is the stage's velocity.
template <class Vector> class IntegratorRK4
{
public:
    struct State
    {
        Vector position;
        Vector velocity;
    };

    virtual ~IntegratorRK4() = default;

    // Advances the state by h seconds.
    State Step(const State& state, float h) const
    {
        const Vector v1 = state.velocity;
        const Vector a1 = Derivative(state.position, v1);
        const Vector v2 = state.velocity + a1 * (h * 0.5f);
        const Vector a2 = Derivative(state.position + v1 * (h * 0.5f), v2);
        const Vector v3 = state.velocity + a2 * (h * 0.5f);
        const Vector a3 = Derivative(state.position + v2 * (h * 0.5f), v3);
        const Vector v4 = state.velocity + a3 * h;
        const Vector a4 = Derivative(state.position + v3 * h, v4);
        const float sixth = h / 6.0f;
        return {state.position + (v1 + v2 * 2.0f + v3 * 2.0f + v4) * sixth,
                state.velocity + (a1 + a2 * 2.0f + a3 * 2.0f + a4) * sixth};
    }

protected:
    IntegratorRK4() = default;
    IntegratorRK4(const IntegratorRK4&) = default;
    IntegratorRK4& operator=(const IntegratorRK4&) = default;

    // The acceleration at a position and velocity.
    virtual Vector Derivative(const Vector& position, const Vector& velocity) const = 0;
};

} // namespace vek
