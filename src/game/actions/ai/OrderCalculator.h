#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vek {

class Actor;
class AIController;
struct AIOrder;

// One resumable step of the enemy's planning. Evaluate does the work the budget allows, lowering it by the
// units it spends, and keeps its state for the next call; it answers true once the calculator is finished.
// A finished calculator schedules its follower for success or failure right behind the running one.
class OrderCalculator
{
public:
    explicit OrderCalculator(AIController& controller) : m_controller(&controller) {}
    virtual ~OrderCalculator() = default;

    virtual bool Evaluate(Actor& actor, std::vector<AIOrder>& orders, int32_t& budget) = 0;

    bool Succeeded() const { return m_succeeded; }
    // Dropped unrun when the partner has succeeded.
    std::shared_ptr<OrderCalculator> SkipPartner;
    std::shared_ptr<OrderCalculator> OnFailure;
    std::shared_ptr<OrderCalculator> OnSuccess;

protected:
    OrderCalculator(const OrderCalculator&) = default;
    bool Fail();
    bool Succeed();
    AIController& Controller() const { return *m_controller; }

    int32_t m_state = 0;

private:
    AIController* m_controller;
    bool m_succeeded = false;
};

using OrderCalculatorPtr = std::shared_ptr<OrderCalculator>;

} // namespace vek
