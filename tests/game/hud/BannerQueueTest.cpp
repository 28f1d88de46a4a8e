/*
 * Checks how the HUD's banner queue shows, holds, extends and removes banners, and when it plays
 * their sound. The fixture's helpers look banners up by id and run frames until one has gone. The
 * long test is one continuous timeline: its blocks rely on the banners, lives and cues left by the
 * blocks before, so a step added or moved there shifts the numbers further down. The last test
 * drives BannerUI objects by themselves, without the queue.
 */
#include "game/hud/BannerQueue.h"
#include "game/definitions/presentation/BannerDefinition.h"
#include "game/hud/BannerUI.h"

#include "HudFixture.h"

namespace vek {
namespace {

class BannerQueueTest : public test::HudFixture
{
protected:
    // The shown banners' ids, oldest first.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> ids;
        for (const auto& banner : ui->GetBanners()->GetShown())
            ids.push_back(banner->GetId());
        return ids;
    }
    // Throws for an id that is not shown, a waiting one included, which fails the test with the id
    // in the message. Callers read the result at once instead of keeping the reference over frames
    // that may remove the banner.
    const BannerUI& Banner(const std::string& id) const
    {
        for (const auto& banner : ui->GetBanners()->GetShown())
            if (banner->GetId() == id)
                return *banner;
        throw std::runtime_error("no banner " + id);
    }
    // Frames until the banner has gone, at most ten seconds' worth.
    int FramesUntilGone(const std::string& id)
    {
        // A waiting banner counts as active too, so its time in the queue would be included. The
        // limit keeps a banner that stays from hanging the test.
        int frames = 0;
        while (ui->IsBannerActive(id) && frames < 600) {
            Frames(1);
            ++frames;
        }
        return frames;
    }
};

// The sample's banners: "banner_alarm_activated" and "banner_turrets_activated" share the channel "alarm"
// (2.5 s, the siren, sparks), "banner_zone" has the channel "zone" (2 s, silent), "alarm" the channel "top"
// (3 s, the siren, sparks). Their layouts fade in and out for a third of a second each.
TEST_F(BannerQueueTest, ChannelsShowOneBannerEachAndOnlyTheFirstAfterAQuietSpellSounds)
{
    BannerQueue& banners = *ui->GetBanners();
    ui->ShowBanner("banner_alarm_activated", "Alarm", "They know");
    ui->ShowBanner("banner_zone", "Zone reached", "");
    ui->ShowBanner("alarm", "Red alert", "");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"banner_alarm_activated", "banner_zone", "alarm"}));
    EXPECT_EQ(cues.cues, (std::vector<std::string>{"alarm_siren"})) << "three channels together, one sound";
    EXPECT_EQ(banners.GetEffectCount(), 2u);

    ui->ShowBanner("banner_turrets_activated", "Turrets", "Awake");
    ui->ShowBanner("banner_turrets_activated", "Turrets", "Another text");
    EXPECT_EQ(banners.GetWaitingCount(), 1u) << "one channel, and a waiting id only once";
    EXPECT_TRUE(ui->IsBannerActive("banner_turrets_activated"));

    // With 20 frames of intro and 20 of outro it needs about 40 to go: it is still there after 20
    // and gone after 45.
    ui->HideBanner("banner_zone");
    EXPECT_EQ(Banner("banner_zone").GetLife(), 0.0f) << "removed in its intro";
    Frames(20);
    EXPECT_TRUE(ui->IsBannerActive("banner_zone")) << "a third of a second of intro, then its outro";
    Frames(25);
    EXPECT_FALSE(ui->IsBannerActive("banner_zone"));

    // 45 frames have passed, about 20 of them intro, so some 25 / 60 = 0.42 s are spent and about
    // 2.08 s are left, between the limits of 1.75 and 2.17.
    const float ranDown = Banner("banner_alarm_activated").GetLife();
    EXPECT_GT(ranDown, 2.5f - 45.0f / 60.0f) << "not during the intro";
    EXPECT_LT(ranDown, 2.5f - 20.0f / 60.0f) << "but while idle";
    ui->ShowBanner("banner_alarm_activated", "Alarm", "They know");
    EXPECT_EQ(Banner("banner_alarm_activated").GetLife(), 2.5f) << "shown again: it lives on";

    ui->OpenPauseMenu();
    Frames(30);
    EXPECT_EQ(Banner("banner_alarm_activated").GetLife(), 2.5f) << "held under a modal menu";
    // The second call closes the menu again.
    ui->OpenPauseMenu();
    // The closing menu holds the banners until its outro has played; only the banners' cues count here.
    for (int frame = 0; frame < 60 && ui->GetSlots().IsFilled(ModalSlot::Pause); ++frame)
        Frames(1);
    ASSERT_FALSE(ui->GetSlots().IsFilled(ModalSlot::Pause));
    std::erase(cues.cues, std::string("menu_cancel"));
    // Gives the top banner its full 3 s again, so it outlasts the alarm banner's 2.5 s and no
    // quiet spell comes before the turrets banner shows.
    ui->ShowBanner("alarm", "Red alert", "");

    const int alarmFrames = FramesUntilGone("banner_alarm_activated");
    EXPECT_NEAR(alarmFrames, 2.5f * 60.0f + 20.0f, 2.0f) << "its life, then its outro";
    EXPECT_EQ(Shown().back(), "banner_turrets_activated") << "the channel's next";
    EXPECT_EQ(cues.cues.size(), 1u) << "the top banner still shows";

    // Both have to be gone for the quiet spell; if the second has already left, its call returns 0
    // at once.
    FramesUntilGone("banner_turrets_activated");
    FramesUntilGone("alarm");
    EXPECT_EQ(banners.GetShownCount(), 0u);
    ui->ShowBanner("banner_turrets_activated", "Turrets", "Awake");
    EXPECT_EQ(cues.cues.size(), 2u) << "after a quiet spell";
    // Banner() throws for an id that is not shown, so the next check also proves that the banner
    // is still listed right after the clearing, with its life cut to 0.
    ui->ClearBanners();
    EXPECT_EQ(Banner("banner_turrets_activated").GetLife(), 0.0f);
}

TEST_F(BannerQueueTest, AnUnknownIdIsIgnoredAndLoggedOnce)
{
    ui->ShowBanner("banner_missing", "Title", "Text");
    ui->ShowBanner("banner_missing", "Title", "Text");
    EXPECT_FALSE(ui->IsBannerActive("banner_missing"));
    size_t said = 0;
    for (const std::string& line : m_log.Lines())
        said += line.find("banner_missing") != std::string::npos;
    EXPECT_EQ(said, 1u);
}

TEST_F(BannerQueueTest, ALayoutWithoutIdleCountsItsLifeFromTheStartAndANegativeLifeCannotBeExtended)
{
    BannerDefinition plain;
    plain.sprite = "menu_card";
    plain.life = 0.5f;
    BannerUI banner(&m_menuContext, plain, "Title", "Text");
    // 29 frames are 0.483 s, just short of the 0.5 s life, and 31 are 0.517 s. Two updates follow
    // rather than one because rounding in the summed frame times could put frame 30 on either side
    // of the end.
    for (int frame = 0; frame < 29; ++frame)
        banner.Update(UpdateInfo{test::kHudFrame, 0.0, false});
    EXPECT_FALSE(banner.closed);
    banner.Update(UpdateInfo{test::kHudFrame, 0.0, false});
    banner.Update(UpdateInfo{test::kHudFrame, 0.0, false});
    EXPECT_TRUE(banner.closed);

    plain.life = -1.0f;
    BannerUI fleeting(&m_menuContext, plain, "Title", "Text");
    // Has no effect on a negative life: it stays at -1 and the first update closes the banner.
    fleeting.SetLife(5.0f);
    EXPECT_EQ(fleeting.GetLife(), -1.0f);
    fleeting.Update(UpdateInfo{test::kHudFrame, 0.0, false});
    EXPECT_TRUE(fleeting.closed);
}

} // namespace
} // namespace vek
