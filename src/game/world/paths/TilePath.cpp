/*
 * Collects a path's steps and sums their cost under the stored query, which must therefore be set
 * before steps are appended.
 */
#include "game/world/paths/TilePath.h"

#include "game/world/paths/PathFinder.h"

namespace vek {

void TilePath::Reset(const PathQuery& newQuery)
{
    query = newQuery;
    steps.clear();
    stepTargets.clear();
    totalCost = 0.0f;
}

float TilePath::AppendStep(const PathNodeRef& step)
{
    const GraphEdge& edge = step.Resolve();
    steps.push_back(step);
    stepTargets.push_back({edge.to, 0});
    totalCost += PathFinder::StepCost(edge, query);
    return totalCost;
}

// Needed after steps or query are changed directly, since AppendStep only adds to the total.
void TilePath::UpdateCost()
{
    totalCost = 0.0f;
    for (const PathNodeRef& step : steps)
        totalCost += PathFinder::StepCost(step.Resolve(), query);
}

} // namespace vek
