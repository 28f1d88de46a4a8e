#pragma once

namespace vek {

class Actor;
class Simulator;
class World;

// What the action running hands an action while it is selected or performing, and the three results the
// action sets: end (or cancel) it, proceed (start performing; while performing: finished) and reselect
// (while performing: go back to selected). Built fresh, with every result false, for each call.
struct ActionContext
{
    Simulator& Owner;
    World& TheWorld;
    Actor& TheActor;
    bool End = false;
    bool Proceed = false;
    bool Reselect = false;
};

} // namespace vek
