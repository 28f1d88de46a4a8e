#pragma once

namespace vek {

// The response curve of one analogue axis.
struct AxisSensitivity
{
    // Magnitudes below it read as 0; the rest of the range is stretched back to 0..1.
    float deadZone = 0.0f;
    // Above 0, the stretched value is raised to the power exponent + 1; otherwise it stays linear.
    float exponent = 0.0f;
};

// magnitude >= 0 (values above 1 count as 1); the result is in 0..1.
float ApplyAxisResponse(const AxisSensitivity& sensitivity, float magnitude);

} // namespace vek
