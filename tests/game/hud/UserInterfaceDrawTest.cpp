/*
 * Draws the HUD on a device that records its calls and reads the layering from the result: the
 * order of the coloured fills tells what lies over what, and the log tells which menus drew at
 * all. Menus placed in slots carry a mark colour that identifies them in that list. Each check
 * runs one update before the draw, so a change made between two checks shows in the next one.
 */
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/IGraphicsDevice.h"
#include "engine/graphics/device/RecordingDevice.h"
#include "game/menus/mission/PauseMenu.h"
#include "game/menus/popups/PopupMenu.h"

#include "../../support/MenuFlagOverride.h"
#include "../../support/RecordedShapes.h"
#include "HudFixture.h"

namespace vek {
namespace {

using S = ModalSlot;

// The fill that darkens the screen. Whatever stands after it in a list of fills is drawn over it.
constexpr uint32_t kBlur = 0xdc000000u;
// The marks differ from each other and from the blur, so one colour is enough to name a layer.
constexpr uint32_t kLootMark = 0xff00ff00u;
constexpr uint32_t kSummaryMark = 0xff0000ffu;

class UserInterfaceDraw : public test::HudFixture
{
protected:
    // One frame: the update, then the blur request and the draw of the screen. The colours of the fills it
    // drew, in order.
    std::vector<uint32_t> Frame(int32_t screen = 0)
    {
        Frames(1);
        // Drops what was recorded earlier, so the list holds the fills of this draw alone.
        m_device.ClearRecords();
        DrawContext context;
        context.screenIndex = screen;
        context.quadBatch = &m_quads;
        context.primitiveBatch = &m_primitives;
        // The request goes before the draw, which then places the blur among the layers.
        ui->RequestBlur(context);
        ui->Draw(context);
        std::vector<uint32_t> colours;
        for (const test::RecordedQuad& fill : test::RecordedFills(m_device))
            colours.push_back(fill.color);
        return colours;
    }

    RecordingDevice m_device;
    // Declared after the device it refers to. Members are destroyed in reverse order, so the
    // device outlives its installation.
    ScopedGraphicsDevice m_installed{m_device};
    QuadBatch m_quads{256};
    PrimitiveBatch m_primitives;
};

TEST_F(UserInterfaceDraw, ModalMenusDarkenTheScreenBeneathThemAndASummaryAlsoAlone)
{
    EXPECT_TRUE(Frame().empty()) << "nothing open";
    Fill(S::Summary, "summary")->markColor = kSummaryMark;
    EXPECT_EQ(Frame(), (std::vector<uint32_t>{kBlur, kSummaryMark}));
    Fill(S::Loot, "loot")->markColor = kLootMark;
    // The summary still fills its slot but its mark is gone: loot is drawn in its place, not on
    // top of it.
    EXPECT_EQ(Frame(), (std::vector<uint32_t>{kBlur, kLootMark})) << "one menu of the last group";
    {
        // The flag holds until the end of this block, so the info card check below runs with the
        // normal setting.
        const test::MenuFlagOverride opaque(&MenuDefinition::LoadoutInventoryOpaque, true);
        log.clear();
        EXPECT_EQ(Frame(), (std::vector<uint32_t>{kLootMark})) << "an opaque menu needs no blur";
        EXPECT_TRUE(ui->IsMenuScreenOpen());
    }
    ui->ShowInfoCards("tutorial_aiming");
    // Loot is still open here too, yet its mark is missing, so the card replaces the menus instead
    // of covering them.
    EXPECT_EQ(Frame(), (std::vector<uint32_t>{kBlur})) << "the info card alone";
}

TEST_F(UserInterfaceDraw, APopupKeepsTheBlurAboveTheMenusUntilAFifthOfASecondAfterItCloses)
{
    Fill(S::Loot, "loot")->markColor = kLootMark;
    EXPECT_EQ(Frame(), (std::vector<uint32_t>{kBlur, kLootMark}));
    ShowPopupOk("Hull breach", "The outer hull holds.", -1.0f);
    // The blur now follows the loot mark, so the menu is darkened along with the rest beneath the
    // popup.
    EXPECT_EQ(Frame(), (std::vector<uint32_t>{kLootMark, kBlur}));
    UserInput accept;
    accept.GetAction("menu_accept").flags = kActionPressed;
    EXPECT_TRUE(ui->HandleInput(accept));
    int frames = 0;
    // The condition itself runs a frame each time it is tested. The count covers the frames that
    // still had the popup's order, and 0.2 s at 60 frames a second is 12 of them. The limit of 60
    // ends the loop if the order never changes back.
    while (Frame() == std::vector<uint32_t>{kLootMark, kBlur} && frames < 60)
        ++frames;
    EXPECT_EQ(ui->GetPopupMenu()->GetWindow(), nullptr);
    // The window's outro, then 0.2 s.
    EXPECT_GE(frames, 12);
    EXPECT_EQ(Frame(), (std::vector<uint32_t>{kBlur, kLootMark})) << "beneath again";
}

TEST_F(UserInterfaceDraw, OneModalMenuIsDrawnThePauseMenuAfterItsSidePanel)
{
    ui->OpenPauseMenu();
    const auto pause = ui->GetSlots().GetAs<PauseMenu>(S::Pause);
    ASSERT_NE(pause, nullptr);
    // The pause menu has no mark colour, so only the blur appears in the list.
    EXPECT_EQ(Frame(), (std::vector<uint32_t>{kBlur}));
    Fill(S::Items, "items");
    Fill(S::Loot, "loot");
    // The fills do not matter here. The frame is run for the draw entries it leaves in the log.
    Frame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "items draw"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "loot draw"), 0);
}

TEST_F(UserInterfaceDraw, OnTheSecondScreenAPopupHidesTheFirstGroupOfMenus)
{
    Screen::SetScreens({Screen(fpRect(0.0f, 0.0f, 1920.0f, 1080.0f), 1920.0f, 1080.0f),
                        Screen(fpRect(0.0f, 0.0f, 1920.0f, 1080.0f), 1920.0f, 1080.0f)});
    Fill(S::Difficulty, "difficulty");
    ShowPopupOk("Hull breach", "The outer hull holds.", -1.0f);
    Frame(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "difficulty draw"), 0);
    // The log is not cleared between the two draws, so a total of 1 means the first screen drew
    // the menu and the second did not.
    Frame(0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "difficulty draw"), 1);
}

} // namespace
} // namespace vek
