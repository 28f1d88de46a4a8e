#pragma once

namespace vek {

// Debug switches read by the tick and the draw; all off at start-up. Main thread only.
struct DebugSwitches
{
    // The tick's frame time divided by 4 (by 20 with strongModifier), the draw's by 4 (by 40).
    bool slowMo = false;
    // The tick's frame time multiplied by 4 (by 20 with strongModifier), the draw's by 4 (by 40).
    bool speedUp = false;
    bool strongModifier = false;
    // Frame time 0 for the tick and the draw.
    bool still = false;
    // The next tick runs with the raw frame time, then clears step and sets still.
    bool step = false;
    // Warnings and lesser log messages join the on-screen log too, not only errors.
    bool showLog = false;
};

} // namespace vek
