// The graphics tests' offscreen GL context and test entry, shared rather than copied.
#include "../../graphics/gl/main.cpp"
