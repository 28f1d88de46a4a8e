// The audio tests that listen to what was played: OpenAL Soft's wave output writes the mix to a file. Its
// driver and file are chosen once per process, so these tests have their own program.
#include "MixFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv)
{
    const std::filesystem::path folder = vek::test::MixFolder();
    std::filesystem::create_directories(folder);
    const std::filesystem::path config = folder / "alsoft.conf";
    std::ofstream(config) << "[general]\nchannels = mono\nsample-type = int16\nfrequency = 44100\n"
                          << "[wave]\nfile = " << vek::test::MixFile().string() << "\n";
    ::setenv("ALSOFT_DRIVERS", "wave", 0);
    ::setenv("ALSOFT_CONF", config.c_str(), 0);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all(folder);
    return result;
}
