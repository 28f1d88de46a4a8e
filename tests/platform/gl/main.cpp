#include <gtest/gtest.h>

#include <cstdlib>

// A real GL ES context without a display: SDL's offscreen driver over Mesa.
int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
