// The graphics tests' offscreen GL context and test entry, shared rather than copied.
#include "../../../engine/graphics/gl/main.cpp"
