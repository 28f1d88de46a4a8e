/*
 * Renders the ranking menu into an image and judges it by its pixels, not by the menu's state
 * alone. The fixture registers what the menus need and lends them a profile list; the test stores
 * a campaign header in the current slot, closes the credits and runs frames until the ranking menu
 * is current. RingColour then averages each medal's ring and Distance says which expected colour
 * it is nearest to. Last, the value labels are measured in the same image for ink and contrast.
 */
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/assets/AssetTypeRegistry.h"
#include "engine/ui/widgets/Label.h"
#include "game/menus/ranking/RankingMenu.h"
#include "game/session/saves/ProfileList.h"
#include "game/space/SpaceMapAsset.h"

#include "../../../support/Contrast.h"
#include "FrontEndGLFixture.h"

#include <cmath>
#include <limits>
#include <string>

namespace vek {
namespace {

using test::Rgb;

// The default window's pixels, so that the values are read at the size a player sees them.
constexpr iVector2 kWindow(1280, 720);
// The recipes' rings.
constexpr Rgb kGold = {224, 176, 48};
constexpr Rgb kSilver = {200, 208, 216};
constexpr Rgb kBronze = {168, 88, 44};

// Adds up the differences of the three channels. Gold and bronze are the closest pair of the
// expected colours, at 56 + 88 + 4 = 148; silver is 224 from gold and 324 from bronze.
int Distance(const Rgb& a, const Rgb& b)
{
    int sum = 0;
    for (int i = 0; i < 3; ++i)
        sum += std::abs(int(a[i]) - int(b[i]));
    return sum;
}

// The mean colour of the frame's pixels on the middle circle of a ring of that outer radius (in pixels).
Rgb RingColour(const RgbaImage& frame, const fpVector2& centre, float outer)
{
    // An outer radius of 40 pixels is sampled at 34, inside the ring's edge and clear of the
    // medal's middle.
    const float radius = outer * 0.85f;
    long sum[3] = {0, 0, 0};
    int count = 0;
    for (int step = 0; step < 32; ++step) {
        const float angle = step * 6.2831853f / 32.0f;
        const int x = static_cast<int>(std::lround(centre.x + radius * std::cos(angle)));
        const int y = static_cast<int>(std::lround(centre.y + radius * std::sin(angle)));
        // Points outside the frame are left out of both the sum and the count, so a ring cut off
        // by the frame's edge still gives a true mean.
        if (x < 0 || y < 0 || x >= frame.size.x || y >= frame.size.y)
            continue;
        for (int i = 0; i < 3; ++i)
            sum[i] += frame.At(x, y)[i];
        ++count;
    }
    // With no point in the frame the division would be by zero. The black returned instead is 300
    // away from bronze, the nearest medal, so the caller's limit of 60 rejects it.
    if (count == 0)
        return {};
    return {uint8_t(sum[0] / count), uint8_t(sum[1] / count), uint8_t(sum[2] / count)};
}

class RankingGL : public test::FrontEndGLFixture
{
protected:
    void SetUp() override
    {
        FrontEndGLFixture::SetUp();
        RegisterAssetType<SpaceMapAsset>("SpaceMap");
        SettingsHandler& settings = *SettingsHandler::Instance();
        // The setting has to be registered here before the test gives it a value.
        settings.Register("Menus.EndGame", "", 0, SettingsHandler::kTemporary, SettingsHandler::kInternal);
        settings.Register("Menus.TriggerMenu", "", "", SettingsHandler::kTemporary,
                          SettingsHandler::kInternal);
        // The components hold only the address, so the list is a member that lives as long as the
        // fixture object.
        m_components.profileList = &m_profiles;
    }

    ProfileList m_profiles;
};

TEST_F(RankingGL, TheThreeMedalsAreToldApartByColourAndEveryValueIsDrawn)
{
    UseScreen(kWindow);
    SettingsHandler::Instance()->Set("Menus.EndGame", Variant(1));
    const auto menus = MakeEntered();
    // Reputation beyond the most (gold), rounds at the gold sum (silver), deaths past the silver (bronze).
    PersistentHeader header;
    header.NewCampaignPending = false;
    header.Reputation = std::numeric_limits<int32_t>::max();
    header.RoundsPlayed = 16;
    header.MissionsFailed = 5;
    header.LowestDifficultyIndex = 1;
    header.CampaignPlayTime = 3725.0;
    // The header must be in the slot before the credits close, because the ranking menu comes up
    // during the frames run after that.
    ProfileList::AssignHeader(m_profiles.GetCurrentSlot(), header);
    menus->GetSwitcher().GetCurrent()->Close(); // the credits
    Run(*menus, 90);
    const auto* ranking = dynamic_cast<const RankingMenu*>(menus->GetSwitcher().GetCurrent().get());
    ASSERT_NE(ranking, nullptr);
    const RgbaImage frame = Draw(*menus);

    const Screen& screen = Screen::Get(0);
    const Rgb expected[] = {kGold, kSilver, kBronze};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Sprite* medal = ranking->GetMedalSprite(i);
        ASSERT_NE(medal, nullptr);
        const fpRect bounds = medal->GetBounds();
        // Layout units become pixels by taking off the visible area's origin and scaling. At a
        // scale of 2/3 and an origin of 0, a centre at 960 units lies at pixel 640.
        const fpVector2 centre = {
            (medal->GetPosition().x + bounds.x + bounds.width / 2.0f - screen.visibleRect.x) * screen.scale,
            (medal->GetPosition().y + bounds.y + bounds.height / 2.0f - screen.visibleRect.y) * screen.scale};
        const Rgb ring = RingColour(frame, centre, bounds.width / 2.0f * screen.scale);
        for (size_t other = 0; other < 3; ++other)
            if (other != i)
                EXPECT_LT(Distance(ring, expected[i]), Distance(ring, expected[other]))
                    << "ring " << int(ring[0]) << "," << int(ring[1]) << "," << int(ring[2])
                    << " nearer medal " << other;
        // The comparison above only ranks the colours; this limit also rejects a ring that is far
        // from all three but happens to be least far from the right one.
        EXPECT_LT(Distance(ring, expected[i]), 60);
    }

    for (const char* name : {"label_rounds_value", "label_reputation_value", "label_fails_value",
                             "label_time_value", "label_difficulty_value"}) {
        SCOPED_TRACE(name);
        const Label* label = ranking->FindChild<Label>(name);
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->GetDisplayText().empty());
        const test::TextContrast contrast =
            test::MeasureTextContrast(frame, PixelRect(label->GetScreenRect(), 0));
        // A minimum of text pixels keeps a few stray ones from passing for a drawn value with good
        // contrast.
        EXPECT_GT(contrast.textPixels, 30) << contrast;
        EXPECT_GE(contrast.ratio, 4.5) << contrast;
    }
}

} // namespace
} // namespace vek
