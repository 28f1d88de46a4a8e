#include "../SaveFileSupport.h"

#include "game/session/saves/ProfileList.h"
#include "game/session/saves/SaveWriter.h"

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vek::test {
namespace {

constexpr size_t kWorldBytes = 300000;

// Saves campaigns 1, 2, 3, ... over the slot until killed: each a file of about 300 KB.
[[noreturn]] void SaveForever(Campaign& campaign)
{
    ProfileList profiles;
    SaveWriter writer({});
    for (uint32_t marker = 2;; ++marker) {
        campaign.world.marker = marker;
        campaign.persistent->RoundsPlayed = int32_t(marker);
        writer.SetPending(SaveFile::Build(campaign.Owners()));
        if (!writer.WritePending(ProfileList::FileName(0), profiles, *campaign.persistent))
            _exit(3);
    }
}

// A kill at any moment of a save leaves a file that loads whole, holding one of the campaigns.
TEST_F(SaveFileTest, AKilledSaveLeavesTheLastCampaignLoadable)
{
    Campaign campaign;
    campaign.world.padding = kWorldBytes;
    campaign.world.marker = 1;
    campaign.persistent->RoundsPlayed = 1;
    {
        ProfileList profiles;
        SaveWriter writer({});
        writer.SetPending(SaveFile::Build(campaign.Owners()));
        ASSERT_TRUE(writer.WritePending(ProfileList::FileName(0), profiles, *campaign.persistent));
    }
    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> delayMicroseconds(0, 40000);
    int newerCampaigns = 0;
    for (int trial = 0; trial < 100; ++trial) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            SaveForever(campaign);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "trial " << trial << ": the writer stopped by itself";

        Campaign loaded;
        ASSERT_EQ(SaveFile::LoadGame(loaded.Owners(), ProfileList::FileName(0)), "") << "trial " << trial;
        EXPECT_EQ(loaded.world.padding, kWorldBytes);
        EXPECT_EQ(uint32_t(loaded.persistent->RoundsPlayed), loaded.world.marker) << "trial " << trial;
        if (loaded.world.marker != 1)
            ++newerCampaigns;
    }
    // The kills did land while saves were being written over the first one.
    EXPECT_GT(newerCampaigns, 0);
}

} // namespace
} // namespace vek::test
