#include "game/menus/inventory/InventoryMenu.h"
#include "game/menus/inventory/InventoryScrollArea.h"
#include "game/menus/inventory/LoadoutButton.h"
#include "game/menus/inventory/LoadoutMenu.h"
#include "game/menus/inventory/LoadoutRow.h"

#include "game/menus/crew/InfoScreen.h"
#include "game/session/campaign/Persistent.h"

#include "../../crew/gl/CrewGLFixture.h"

#include <memory>
#include <string>

namespace vek {
namespace {

using test::PixelNear;

// The sample art: the idle and selected faces, the frozen face, the new marker, the crew icons' fills.
constexpr uint8_t kIdleFace[4] = {143, 165, 187, 255};
constexpr uint8_t kSelectedFace[4] = {224, 160, 48, 255};
constexpr uint8_t kMarker[4] = {64, 224, 255, 255};

// Ava with the pistol and Bosun on the mission, a third place empty; seven items in a hold of ten, the
// scatter gun new.
class InventoryMenusGL : public test::CrewGLFixture
{
protected:
    void SetUp() override
    {
        test::CrewGLFixture::SetUp();
        ItemCollection& items = m_persistent->Items;
        const uint32_t ava = items.AddName(items.Crew, "ava");
        const uint32_t bosun = items.AddName(items.Crew, "bosun");
        const uint32_t pistol = items.AddName(items.Inventory, "pistol");
        for (const char* name : {"burst_rifle", "grenade_launcher", "medkit", "plated_vest", "gold_bar"})
            items.AddName(items.Inventory, name);
        for (ItemPool* pool : {&items.Crew, &items.Inventory, &items.Hats})
            pool->NewIds.clear();
        items.AddName(items.Inventory, "scatter_gun");
        items.Inventory.SizeLimit = 10;
        items.Loadouts.push_back({ava, pistol, 0, 0, 0});
        items.Party = {ava, bosun};
        m_loadout = std::make_shared<LoadoutMenu>(&m_menu, *m_session, 3);
        m_loadout->GetInfoScreen().SetImageLoader([](const std::string&, auto) {});
    }
    void TearDown() override
    {
        m_loadout.reset();
        test::CrewGLFixture::TearDown();
    }

    // A layout point of the half-size frame.
    static const uint8_t* At(const RgbaImage& frame, float x, float y)
    {
        return frame.At(static_cast<int>(x / 2.0f), static_cast<int>(y / 2.0f));
    }
    static bool Near(const RgbaImage& frame, float x, float y, const uint8_t (&colour)[4], int tolerance = 4)
    {
        return PixelNear(frame, static_cast<int>(x / 2.0f), static_cast<int>(y / 2.0f), colour, tolerance);
    }
    static fpVector2 Centre(const MenuItem& item)
    {
        const fpRect& r = item.GetScreenRect();
        return {r.x + r.width / 2.0f, r.y + r.height / 2.0f};
    }

    std::shared_ptr<LoadoutMenu> m_loadout;
};

TEST_F(InventoryMenusGL, TheLoadoutShowsTwoCrewRowsAndAnEmptyPlaceThenTheInventoryOverIt)
{
    RunFrames(*m_loadout, 40);
    const RgbaImage loadout = DrawItem(*m_loadout, "loadout_menu");
    const auto& rows = m_loadout->GetRows();
    ASSERT_EQ(rows.size(), 3u);
    // Ava's portrait button is selected, Bosun's idle; their icons in the middle; the empty place blank.
    const LoadoutButton& avaButton = rows[0]->GetButton(kSlotCrew);
    const LoadoutButton& bosunButton = rows[1]->GetButton(kSlotCrew);
    const LoadoutButton& emptyButton = rows[2]->GetButton(kSlotCrew);
    EXPECT_TRUE(Near(loadout, avaButton.GetScreenRect().x + 6.0f, avaButton.GetScreenRect().y + 20.0f,
                     kSelectedFace));
    EXPECT_TRUE(Near(loadout, bosunButton.GetScreenRect().x + 6.0f, bosunButton.GetScreenRect().y + 20.0f,
                     kIdleFace));
    EXPECT_FALSE(Near(loadout, Centre(avaButton).x - 50.0f, Centre(avaButton).y - 50.0f, kSelectedFace, 30))
        << "Ava's icon";
    EXPECT_FALSE(Near(loadout, Centre(bosunButton).x - 50.0f, Centre(bosunButton).y - 50.0f, kIdleFace, 30))
        << "Bosun's icon";
    EXPECT_TRUE(Near(loadout, Centre(emptyButton).x, Centre(emptyButton).y, kIdleFace)) << "nothing shown";
    // Ava's pistol is drawn as its character; Bosun's empty weapon slot shows the weapon symbol; the empty
    // place's shows nothing.
    EXPECT_FALSE(Near(loadout, Centre(rows[0]->GetButton(kSlotWeapon)).x,
                      Centre(rows[0]->GetButton(kSlotWeapon)).y, kIdleFace, 30));
    EXPECT_FALSE(Near(loadout, Centre(rows[1]->GetButton(kSlotWeapon)).x,
                      Centre(rows[1]->GetButton(kSlotWeapon)).y, kIdleFace, 30));
    EXPECT_TRUE(Near(loadout, Centre(rows[2]->GetButton(kSlotWeapon)).x,
                     Centre(rows[2]->GetButton(kSlotWeapon)).y, kIdleFace));

    // Ava's weapon slot, tapped twice: the inventory of items for it.
    rows[0]->GetButton(kSlotWeapon).Click();
    rows[0]->GetButton(kSlotWeapon).Click();
    ASSERT_NE(m_loadout->GetInventory(), nullptr);
    const InventoryMenu& inventory = *m_loadout->GetInventory();
    RunFrames(*m_loadout, 90);
    const RgbaImage frame = DrawItem(*m_loadout, "inventory_menu");
    const auto& buttons = inventory.GetButtons();
    ASSERT_EQ(buttons.size(), 10u);
    // The grid's cells: the pistol focused, the rest of the items idle or frozen, three empty places.
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        const fpRect& r = buttons[i]->GetScreenRect();
        EXPECT_NEAR(r.x, 900.0f + static_cast<float>(i % 4) * 240.0f, 1.0f);
        EXPECT_NEAR(r.y, 180.0f + static_cast<float>(i / 4) * 150.0f, 1.0f);
        const uint8_t* face = At(frame, r.x + 6.0f, r.y + 30.0f);
        if (i == 0)
            EXPECT_TRUE(Near(frame, r.x + 6.0f, r.y + 30.0f, kSelectedFace)) << "focused";
        else if (buttons[i]->frozen)
            EXPECT_GT(face[0], face[2] + 40) << "under the red veil";
        else
            EXPECT_TRUE(Near(frame, r.x + 6.0f, r.y + 30.0f, kIdleFace));
        if (buttons[i]->IsEmptyPlace())
            EXPECT_TRUE(Near(frame, r.x + r.width / 2.0f, r.y + r.height / 2.0f, kIdleFace)) << "empty";
    }
    EXPECT_TRUE(buttons[2]->frozen) << "the launcher is of a class Ava cannot use";
    EXPECT_FALSE(buttons[1]->frozen) << "the rifle";
    // The new scatter gun's marker at its top right.
    const LoadoutButton& fresh = *buttons[6];
    EXPECT_TRUE(Near(frame, Centre(fresh).x + 77.0f, Centre(fresh).y - 46.0f, kMarker));
    EXPECT_FALSE(Near(frame, Centre(*buttons[1]).x + 77.0f, Centre(*buttons[1]).y - 46.0f, kMarker, 40));
    // The rifle's character fills its button's middle.
    EXPECT_FALSE(Near(frame, Centre(*buttons[1]).x, Centre(*buttons[1]).y, kIdleFace, 30));
}

} // namespace
} // namespace vek
