/*
 * Turns floats and angles into text chosen to read back to the same value, and a placement into an
 * emitter matrix.
 */
#include "KbzText.h"


#include <cmath>
#include <charconv>
#include <numbers>

namespace assetgen {
namespace {

std::string Shortest(float value)
{
    char text[48];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

} // namespace

float DegreesToRadians(float degrees)
{
    // The work is done in double and rounded to float once, at the end.
    return static_cast<float>(static_cast<double>(degrees) * std::numbers::pi / 180.0);
}

std::string FloatText(float value)
{
    if (value == 0.0f)
        return std::signbit(value) ? "-0" : "0";
    return Shortest(value);
}

std::string DegreesText(float radians)
{
    const float nearest = static_cast<float>(static_cast<double>(radians) * 180.0 / std::numbers::pi);
    float candidate = nearest;
    // Rounding can leave the nearest degrees slightly off after conversion, so up to eight steps
    // to neighbouring floats are tried towards the wanted radians. 1.5707964 needs no step and
    // gives "90".
    for (int step = 0; step < 8 && DegreesToRadians(candidate) != radians; ++step)
        candidate = std::nextafter(candidate, DegreesToRadians(candidate) < radians ? INFINITY : -INFINITY);
    return FloatText(DegreesToRadians(candidate) == radians ? candidate : nearest);
}

std::array<float, 12> EmitterMatrix(const vek::CharacterPose& pose)
{
    const float c = std::cos(pose.rotation);
    const float s = std::sin(pose.rotation);
    return {pose.scaleX * c, pose.scaleX * s, 0, -pose.scaleY * s, pose.scaleY * c, 0, 0, 0, 1, pose.x, pose.y, 0};
}

} // namespace assetgen
