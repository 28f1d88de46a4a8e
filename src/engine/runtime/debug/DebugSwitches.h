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
    // Warnings and lesser log messages join the on-screen log too, not only errors; turning it off clears
    // the on-screen log.
    bool showLog = false;
    // Shows the performance overlay.
    bool showFps = false;
    // Buttons: the next tick serves each once and clears it. clearDebugDraw empties the last screen's debug
    // draw, resetAchievements clears every counter and unlock, resetProgress (only once a profile list
    // exists) puts the settings back to their defaults.
    bool clearDebugDraw = false;
    bool resetAchievements = false;
    bool resetProgress = false;
    // The draw leaves the debug draw out, for clean captures.
    bool capture = false;
};

} // namespace vek
