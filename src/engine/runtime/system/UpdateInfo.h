#pragma once

namespace vek {

// Handed once per tick to the current state and to everything else that advances with the frame.
struct UpdateInfo
{
    // Seconds: this tick's frame time after the time switches, at most 0.1.
    float dt = 0.0f;
    // Seconds since start-up, this tick included.
    double time = 0.0;
    // A state switch is still in progress after this tick's switch step.
    bool switching = false;
};

} // namespace vek
