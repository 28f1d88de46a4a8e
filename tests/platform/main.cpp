#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // OpenAL Soft's silent output that plays in real time: the audio tests need no sound card.
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
