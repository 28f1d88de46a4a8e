#include "engine/ui/widgets/Label.h"
#include "game/hud/ActionIcon.h"
#include "game/hud/ActionsUI.h"
#include "game/session/game/ScreenResolution.h"

#include "../../../engine/graphics/gl/GLTestContext.h"
#include "../../../support/ScreenFrame.h"
#include "../ActionBarFixture.h"

namespace vek {
namespace {

// A quarter of the layout: one pixel per four virtual units.
constexpr int kWidth = 480;
constexpr int kHeight = 270;
constexpr uint32_t kClear = 0xFF606060u;
constexpr uint8_t kBattle[4] = {96, 96, 96, 255};
// The sample icons' solid faces, and the frozen icon at the panel's 0.35 grey.
constexpr uint8_t kGrenade[4] = {0x40, 0xa0, 0x60, 255};
constexpr uint8_t kOverwatch[4] = {0x80, 0x50, 0xa0, 255};
constexpr uint8_t kHeal[4] = {0x40, 0xa0, 0xa0, 255};
constexpr uint8_t kGuardFrozen[4] = {0x16, 0x22, 0x38, 255};
// The button's rim round the icon: idle, highlighted, and frozen at the same grey.
constexpr uint8_t kRimIdle[4] = {0x8f, 0xa5, 0xbb, 255};
constexpr uint8_t kRimSelected[4] = {0xe0, 0xa0, 0x30, 255};
constexpr uint8_t kRimFrozen[4] = {59, 50, 39, 255};

bool IsWhite(const uint8_t* pixel)
{
    return pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200;
}

// The white pixels of a layout rectangle, inset by that many pixels on each side.
int WhitePixels(const RgbaImage& frame, const fpRect& rect, int inset = 0)
{
    int white = 0;
    for (int y = int(rect.y / 4) + inset; y < int((rect.y + rect.height) / 4) - inset; ++y)
        for (int x = int(rect.x / 4) + inset; x < int((rect.x + rect.width) / 4) - inset; ++x)
            white += IsWhite(frame.At(x, y)) ? 1 : 0;
    return white;
}

class ActionBarGL : public test::ActionBarFixture
{
protected:
    void SetUp() override
    {
        ActionBarFixture::SetUp();
        Screen::SetScreens({Screen(iVector2(kWidth, kHeight))});
        ScreenResolution::Apply(0.0f);
        Build();
    }

    void Run(int frames, float dt = test::kHudFrame)
    {
        for (int i = 0; i < frames; ++i) {
            screen->Update(UpdateInfo{dt, 0.0, false});
            m_assets.UploadPending();
        }
    }

    RgbaImage Draw()
    {
        return test::DrawTargetFrame(kClear, [this](DrawContext& context) {
            bar->DrawDescriptionFrame(context);
            screen->Draw(context);
            // The frame loop draws what the last widgets left in the batch.
            context.quadBatch->End();
        });
    }

    // Pixels of the layout rectangle.
    static iVector2 Pixel(const fpVector2& point)
    {
        return iVector2(int(point.x / 4.0f), int(point.y / 4.0f));
    }
};

TEST_F(ActionBarGL, FourIconsWithTheirCountsTheFrozenGreyAndTheFramedDescription)
{
    // Cooling down two turns, highlighted, used up, frozen: in load order.
    Actor& actor = AddActor({"guard", "field_heal", "overwatch", "grenade"});
    const ActionPtr guard = actor.Actions[0], heal = actor.Actions[1], grenade = actor.Actions[3];
    actor.Cooldowns[grenade->Id] = 2;
    actor.Uses[heal->Id] = 2;
    guard->Available = false;
    Run(1);
    ASSERT_EQ(Shown(), (std::vector<std::string>{"grenade", "overwatch", "field_heal", "guard"}));
    bar->ChooseEntry(bar->GetEntries()[1]);
    actor.CurrentAction = bar->GetEntries()[1].action;
    Run(20);
    const RgbaImage frame = Draw();

    const auto& entries = bar->GetEntries();
    const uint8_t(*faces[])[4] = {&kGrenade, &kOverwatch, &kHeal, &kGuardFrozen};
    const uint8_t(*rims[])[4] = {&kRimIdle, &kRimSelected, &kRimIdle, &kRimFrozen};
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        // Off the centre by a few pixels, clear of the cooldown's digits and the uses' tab.
        const iVector2 centre = Pixel(entries[i].icon->GetIconCentre());
        const uint8_t(&face)[4] = *faces[i];
        EXPECT_TRUE(test::PixelNear(frame, centre.x - 6, centre.y - 6, face, 6))
            << "the icon about its centre";
        EXPECT_TRUE(test::PixelNear(frame, centre.x + 6, centre.y - 6, face, 6));
        // 40 units left of the centre lies on the button's rim.
        EXPECT_TRUE(test::PixelNear(frame, centre.x - 10, centre.y, *rims[i], 6)) << "the button's rim";
    }

    // The grenade's "2" stands over its icon; no other icon shows digits there.
    for (size_t i = 0; i < entries.size(); ++i) {
        const int white = WhitePixels(frame, entries[i].icon->GetCooldownLabel()->GetScreenRect(), 1);
        if (i == 0)
            EXPECT_GT(white, 4) << "the turns left";
        else
            EXPECT_EQ(white, 0) << "digits over icon " << i;
    }
    // "x0" on the used-up heal's tab.
    EXPECT_EQ(entries[2].icon->GetUsesLabel()->GetDisplayText(), "x0");
    EXPECT_GT(WhitePixels(frame, entries[2].icon->GetUsesLabel()->GetScreenRect()), 2) << "the uses left";

    // The description's frame lies behind its text, left of the words and below the header.
    ASSERT_GT(bar->GetDescriptionHeight(), 0.0f);
    MenuItem* panel = screen->FindChildByName("area_action_desc")->FindChildByName("panel_action_desc").get();
    const fpRect header = panel->FindChild<Label>("label_desc_header")->GetScreenRect();
    const iVector2 inside = Pixel(fpVector2(header.x + 4.0f, header.y + bar->GetDescriptionOffset() +
                                                                 bar->GetDescriptionHeight() - 4.0f));
    const uint8_t* framed = frame.At(inside.x, inside.y);
    EXPECT_LT(framed[0], kBattle[0] - 20) << "the frame's dark face";
    const iVector2 above = Pixel(fpVector2(header.x + 4.0f, header.y + bar->GetDescriptionOffset() - 12.0f));
    EXPECT_TRUE(test::PixelNear(frame, above.x, above.y, kBattle, 2)) << "nothing above the frame";
    EXPECT_GT(WhitePixels(frame, panel->FindChild<Label>("label_desc_text")->GetScreenRect()), 10)
        << "the description's words";
    EXPECT_GT(WhitePixels(frame, header), 10) << "the action's name";
}

} // namespace
} // namespace vek
