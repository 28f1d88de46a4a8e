/*
 * Checks the minimap widget itself: which objects get an icon, in what order and where icons are
 * drawn, what the fog hides, and how dragging, holding and tapping move the battle camera. The
 * fixture puts a docked ship into a world and lays a widget of known size and scale over it, so
 * that expected positions can be worked out by hand. Icon states are read from the widget after an
 * Update, and drawing is read back from the vertices a recording device captured. Pointer input
 * reaches the camera in stages: the widget passes its wish on, and the camera simulator's own
 * update then moves the focus.
 */
#include "game/hud/minimap/MiniMapRenderer.h"

#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/hud/minimap/MiniMapFrame.h"
#include "game/mission/presentation/CameraSimulator.h"
#include "game/world/entities/GameObject.h"
#include "game/world/tilemap/TileCell.h"

#include "../../../support/GridTileMap.h"
#include "engine/graphics/batches/CommonBatchVertexFormat.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/definitions/presentation/PointerDefinition.h"
#include "game/hud/PointerVisual.h"

#include "../../../support/RecordingDraw.h"
#include "../HudFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace vek {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The widget: 300 x 150 units at (100, 50), scale 2 (0.3 units per world pixel).
const fpRect kWidget(100.0f, 50.0f, 300.0f, 150.0f);
// Shared by the objects AddObject makes. Its known size of 48 x 32 texels is what the expected
// icon boxes are computed from.
constexpr const char* kIcon = "Pointers/arrow";

// Holds the ship, the widget and one input state that lasts through a test, so a press stays down
// across several HandleInput calls until Release.
class MiniMapRendererTest : public test::HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        // AddObject hands the global generator to the objects it makes, so it must exist before
        // the first of them. The fixed seed keeps runs repeatable.
        Random::InitGlobal(7);
        m_assets.GetTexture(kIcon);
        m_assets.UploadPending();
        // A docked ship of 10 x 6 cells at the origin: 1200 x 360 pixels.
        auto made = test::GridTileMap(std::vector<std::string>(6, std::string(10, '.')));
        made->dockingState = DockingState::Docked;
        // The id is needed before objects can be added, since AddObject stores it as their parent
        // map.
        world->AssignEntityId(*made);
        ship = static_cast<TileMap*>(&world->AddEntity(std::move(made)));
        components = std::make_unique<GameUIComponents>(m_components, *world, *simulator, *ui);
        map = std::make_shared<MiniMapRenderer>(components.get(), nullptr, MenuItemDesc::Empty(), nullptr);
        map->SetRect(kWidget);
        map->SetScale(2.0f);
        // The camera shows 600 x 300 pixels around (600, 180).
        world->Camera.position = fpVector2(600.0f, 180.0f);
        world->Camera.viewport = fpRect(0.0f, 0.0f, 600.0f, 300.0f);
        world->Camera.UpdateTransform();
    }
    void TearDown() override
    {
        // The widget was built on a pointer to the components, so it has to go before them.
        map.reset();
        components.reset();
        // Its simulators let go of the HUD as they go, so before the HUD.
        simulator.reset();
        Random::ShutdownGlobal();
        HudFixture::TearDown();
    }

    // Adds an object with a map icon to the world, standing on the ship. The world owns it, so the
    // reference is good until the object is removed. The icon is listed without a widget update,
    // which the ordering test relies on.
    GameObject& AddObject(int32_t specialType, GameObject::GameObjectTypeEnum type, fpVector2 position,
                          bool isStatic = false, const std::function<void(GameObjectDefinition&)>& shape = {})
    {
        auto definition = std::make_shared<GameObjectDefinition>();
        // Runs before the fields below are set, so a shape cannot change the icon, the special
        // type or the static flag. It comes before the object is made, so the object starts with
        // the finished definition.
        if (shape)
            shape(*definition);
        definition->mapIcon = const_string_ref(kIcon);
        definition->specialType = specialType;
        definition->mapIconStatic = isStatic;
        auto made = std::make_unique<GameObject>(type, definition, Random::GetGlobal());
        made->Body.SetPosition(position);
        world->AssignEntityId(*made);
        made->ParentMapId = static_cast<int32_t>(ship->Id);
        return static_cast<GameObject&>(world->AddEntity(std::move(made)));
    }
    void Step(float dt = kFrame) { map->Update(UpdateInfo{dt, 0.0, false}); }
    // The map moves the camera through the battle camera; the simulators are made only where a test
    // follows the focus, since they would take the objects the other tests make by hand for their own.
    void UseBattleCamera() { simulator->CreateSimulators(); }
    // The battle camera's frame, which takes the focus where the map sent it.
    void CameraStep()
    {
        session->frameTime = kFrame;
        simulator->GetCameraSimulator().Update(UpdateInfo{kFrame, 0.0, false});
    }
    // Moves the camera as the camera simulator would, then the widget's frame.
    void MoveCameraTo(fpVector2 point)
    {
        world->Camera.position = point;
        world->Camera.UpdateTransform();
    }
    // Sends a press in one HandleInput call, then drops the pressed edge but keeps the pointer
    // down. A later HandleInput with the same input therefore counts as holding or dragging, not
    // as a new press.
    void Press(fpVector2 at)
    {
        input.pointer.position = at;
        input.pointer.pressed = true;
        input.pointer.down = true;
        map->HandleInput(input);
        input.pointer.pressed = false;
    }
    // Releases at the last pointer position, which is left untouched, and clears the released edge
    // afterwards so that it is seen once.
    void Release()
    {
        input.pointer.down = false;
        input.pointer.released = true;
        map->HandleInput(input);
        input.pointer.released = false;
    }
    // Cells are stored row by row: on this ship of 10 columns, (4, 2) is index 4 + 2 * 10 = 24.
    // Bits are added and none are cleared, and the coordinates must lie on the ship.
    void SetCell(int32_t x, int32_t y, uint32_t bits)
    {
        std::shared_ptr<TileMapLayer>& layer = ship->layers[0];
        layer->cells[static_cast<size_t>(x + y * layer->width)] |= bits;
    }

    // Owned by the world; this is a plain view of it for the tests.
    TileMap* ship = nullptr;
    std::unique_ptr<GameUIComponents> components;
    std::shared_ptr<MiniMapRenderer> map;
    UserInput input;
};

TEST_F(MiniMapRendererTest, IconsAreOrderedByPriorityAndLeaveWithTheirObjects)
{
    GameObject& zone = AddObject(kSpecialTypeZone, GameObject::kPlain, {100.0f, 100.0f});
    GameObject& turret = AddObject(kSpecialTypeTurret, GameObject::kPlain, {200.0f, 100.0f});
    GameObject& actor = AddObject(kSpecialTypeNone, GameObject::kActor, {300.0f, 100.0f});
    GameObject& plain = AddObject(kSpecialTypeNone, GameObject::kPlain, {400.0f, 100.0f});
    GameObject& loot = AddObject(kSpecialTypeLoot, GameObject::kPlain, {500.0f, 100.0f});
    GameObject& shield = AddObject(kSpecialTypeShieldGenerator, GameObject::kPlain, {600.0f, 100.0f});
    GameObject& door = AddObject(kSpecialTypeDoor, GameObject::kPlain, {700.0f, 100.0f});
    AddObject(kSpecialTypeNone, GameObject::kPlain, {800.0f, 100.0f}, true);

    // The keys pair a priority with the object's address, so walking the icons gives the priority
    // order. The objects were added in a different order, so insertion order would not pass.
    std::vector<std::pair<int32_t, const GameObject*>> order;
    for (const auto& [key, entry] : map->GetIcons())
        order.push_back(key);
    const std::vector<std::pair<int32_t, const GameObject*>> expected = {
        {0, &door}, {1, &plain}, {10, &turret}, {20, &actor}, {30, &shield}, {40, &loot}, {50, &zone}};
    EXPECT_EQ(order, expected) << "the static icon goes into the ship's image instead";

    // The removal is queued and takes effect at the flush; the icon must then be gone without a
    // widget update.
    world->RemoveEntity(turret, false);
    world->FlushRemovals();
    EXPECT_EQ(map->GetIcons().size(), 6u);
    EXPECT_FALSE(map->GetIcons().contains({10, &turret}));
}

// The drawn quads' bounding boxes, in draw order, and whether each runs its texture right to left.
struct DrawnIcon
{
    fpRect box;
    bool mirrored = false;
};

// Rebuilds the icon boxes from the recorded vertices, so the tests check what was drawn and not
// what the widget believes. It expects draws made of quads with four vertices apiece; a rest of
// fewer than four is ignored.
std::vector<DrawnIcon> DrawnIcons(const RecordingDevice& device)
{
    std::vector<DrawnIcon> icons;
    for (const auto& draw : device.GetDraws()) {
        const auto vertices = draw.GetVertices<CommonBatchVertexFormat>();
        for (size_t i = 0; i + 3 < vertices.size(); i += 4) {
            float left = vertices[i].x, right = left, top = vertices[i].y, bottom = top;
            for (size_t k = i; k < i + 4; ++k) {
                left = std::min(left, vertices[k].x);
                right = std::max(right, vertices[k].x);
                top = std::min(top, vertices[k].y);
                bottom = std::max(bottom, vertices[k].y);
            }
            // Vertices 0 and 2 are the top corners of the texture's left and right edges.
            const bool flipped = (vertices[i].u > vertices[i + 2].u) != (vertices[i].x > vertices[i + 2].x);
            // The flag is set when u and x run in opposite directions along the texture's top
            // edge. With u rising while x falls the icon is mirrored; with both rising or both
            // falling it is not.
            icons.push_back({{left, top, right - left, bottom - top}, flipped});
        }
    }
    return icons;
}

TEST_F(MiniMapRendererTest, IconsStandOnTheirAnchorsAndTheCrewComesLastWithTheSelectedActorAtTheEnd)
{
    // Uncovers the whole ship, since icons under the fog would be missing from the count below.
    for (uint32_t& cell : ship->layers[0]->cells)
        cell |= TileCell::kHoleOrNoFog;
    // The arrow is 48 x 32 texels, drawn at scale 2: 96 x 64 units.
    struct Case
    {
        const char* name;
        bool centre;
        bool anchor;
        bool rotate;
        fpVector2 facing;
        // The box relative to the drawn point.
        fpRect box;
        bool mirrored;
    };
    // The anchor (0.25, 0.75) on a 96 x 64 box puts its corner at -24, -48. Mirrored, the anchor
    // is measured from the right: -(1 - 0.25) * 96 = -72. The turned icon starts as the bottom
    // centre box, x from -48 to 48 and y from -64 to 0. A quarter turn about the drawn point takes
    // (x, y) to (-y, x), giving x from 0 to 64 and y from -48 to 48.
    const Case cases[] = {
        {"bottom centre", false, false, false, {1.0f, 0.0f}, {-48.0f, -64.0f, 96.0f, 64.0f}, false},
        {"centred", true, false, false, {1.0f, 0.0f}, {-48.0f, -32.0f, 96.0f, 64.0f}, false},
        {"on the object's anchor", false, true, false, {1.0f, 0.0f}, {-24.0f, -48.0f, 96.0f, 64.0f}, false},
        {"mirrored, the anchor from the right",
         false,
         true,
         false,
         {-1.0f, 0.0f},
         {-72.0f, -48.0f, 96.0f, 64.0f},
         true},
        {"turned to face down", false, false, true, {0.0f, 1.0f}, {0.0f, -48.0f, 64.0f, 96.0f}, false},
    };
    std::vector<GameObject*> objects;
    // The objects stand 200 world pixels apart, at x = 100, 300, 500, 700 and 900.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        GameObject& object =
            AddObject(kSpecialTypeNone, GameObject::kPlain, {100.0f + 200.0f * float(i), 120.0f}, false,
                      [&c](GameObjectDefinition& definition) {
                          definition.mapIconCenter = c.centre;
                          definition.mapIconAnchor = c.anchor;
                          definition.mapIconRotate = c.rotate;
                      });
        object.Facing = cases[i].facing;
        // Set for all cases, so the ones that do not ask for the anchor also show that it is then
        // ignored.
        object.Anchor = fpVector2(0.25f, 0.75f);
        objects.push_back(&object);
    }
    // Two of the crew, the first one selected, and a pointer at the second.
    GameObject& selected = AddObject(kSpecialTypeNone, GameObject::kActor, {300.0f, 300.0f});
    GameObject& crew = AddObject(kSpecialTypeNone, GameObject::kActor, {500.0f, 300.0f});
    // Sharing the player's faction is what makes these two actors crew for the drawing order.
    selected.Faction = crew.Faction = const_string_ref(world->PlayerFaction);
    // SelectedTurnActor is an index into this list, so 0 picks the first actor. That one was added
    // before the other, so drawing it last cannot come from the order of creation.
    world->TurnActorIds = {selected.Id};
    world->SelectedTurnActor = 0;
    m_assets.GetTexture("Pointers/minimap_goal");
    m_assets.UploadPending();
    auto pointer = std::make_unique<PointerVisual>(PointerDefinition::GetTable().Find("objective"));
    DrawContext lookupOnly;
    // Draws into a throwaway context, because drawing is what makes the pointer look up its
    // minimap icon. The check below confirms that it found one before the world takes the pointer.
    pointer->Draw(lookupOnly, m_assets);
    ASSERT_FALSE(pointer->GetMinimapIcon().IsEmpty());
    world->Pointers[World::PointerKey("objective", crew.Id)] = std::move(pointer);

    // The whole layout, so that nothing is clipped away.
    map->SetRect(fpRect(0.0f, 0.0f, 1920.0f, 1080.0f));
    map->SetClip(false);
    Step();
    test::RecordingDraw draw;
    map->Draw(draw.context);
    const std::vector<DrawnIcon> icons = DrawnIcons(draw.device);
    // 5 cases, the pointer's icon and two crew icons, then 4 corners: 12 quads. The checks below
    // index into this order.
    ASSERT_EQ(icons.size(), std::size(cases) + 3 + 4) << "the icons, then the camera's four corners";

    // A frame built apart from the widget with the same scale, centre and snapping, giving the map
    // point that an icon should stand on. Without a user view the centre is the camera's position.
    const MiniMapFrame frame(2.0f, Screen::Get(0).visibleRect, fpVector2(600.0f, 180.0f),
                             MenuDefinition::GetDefault()->MiniMapPixelSnap);
    // Compares boxes relative to the drawn point, so an error in an icon's offset is not mixed up
    // with its place on the map.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const fpVector2 at = frame.ToMap(objects[i]->Body.GetPosition());
        const fpRect& box = icons[i].box;
        EXPECT_NEAR(box.x - at.x, cases[i].box.x, 0.01f);
        EXPECT_NEAR(box.y - at.y, cases[i].box.y, 0.01f);
        EXPECT_NEAR(box.width, cases[i].box.width, 0.01f);
        EXPECT_NEAR(box.height, cases[i].box.height, 0.01f);
        EXPECT_EQ(icons[i].mirrored, cases[i].mirrored);
    }
    const auto bottomCentre = [](const fpRect& box) {
        return fpVector2(box.x + box.width / 2.0f, box.Bottom());
    };
    const auto near = [](fpVector2 a, fpVector2 b) {
        return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f;
    };
    // An icon that is neither centred nor anchored stands with its bottom centre on the point, so
    // that spot identifies whose icon it is. The pointer and the second actor share a point and
    // are told apart by their place in the order.
    EXPECT_TRUE(near(bottomCentre(icons[std::size(cases)].box), frame.ToMap(crew.Body.GetPosition())))
        << "the pointer's icon after the other objects";
    EXPECT_TRUE(near(bottomCentre(icons[std::size(cases) + 1].box), frame.ToMap(crew.Body.GetPosition())))
        << "then the crew";
    EXPECT_TRUE(near(bottomCentre(icons[std::size(cases) + 2].box), frame.ToMap(selected.Body.GetPosition())))
        << "the selected actor last";
}

TEST_F(MiniMapRendererTest, APointIsHiddenOnlyWhenItsCellAndNeighboursAreUnexplored)
{
    struct Case
    {
        const char* name;
        // A revealed cell, or (-1, -1) for none.
        iVector2 revealed;
        uint32_t bits;
        fpVector2 point;
        bool hidden;
    };
    // The point (540, 150) lies in cell (4, 2).
    const Case cases[] = {
        {"deep in unexplored rooms", {-1, -1}, 0, {540.0f, 150.0f}, true},
        {"its own cell revealed", {4, 2}, TileCell::kHoleOrNoFog, {540.0f, 150.0f}, false},
        {"the cell above revealed", {4, 1}, TileCell::kHoleOrNoFog, {540.0f, 150.0f}, false},
        {"the cell right is outside", {5, 2}, TileCell::kOutsideHull, {540.0f, 150.0f}, false},
        {"the cell below revealed", {4, 3}, TileCell::kHoleOrNoFog, {540.0f, 150.0f}, false},
        {"only a diagonal revealed", {5, 3}, TileCell::kHoleOrNoFog, {540.0f, 150.0f}, true},
        {"off the ship", {-1, -1}, 0, {5000.0f, 150.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from a fully fogged ship. Otherwise (4, 3), revealed in an earlier
        // case, would still uncover the point when only the diagonal cell should be revealed.
        for (uint32_t& cell : ship->layers[0]->cells)
            cell &= ~TileCell::kOutsideOrHole;
        if (c.revealed.x >= 0)
            SetCell(c.revealed.x, c.revealed.y, c.bits);
        // A cell is 1200 / 10 = 120 pixels wide and 360 / 6 = 60 high, so (540, 150) is the middle
        // of cell (4, 2). The neighbours that count share an edge with it; a diagonal one does
        // not. A point off the ship has no fog over it.
        EXPECT_EQ(MiniMapRenderer::IsHiddenByFog(*world, c.point, ship->Id), c.hidden);
    }
    EXPECT_FALSE(MiniMapRenderer::IsHiddenByFog(*world, {540.0f, 150.0f}, ship->Id + 100)) << "no such ship";
}

TEST_F(MiniMapRendererTest, TheVisibleFlagFollowsTheFogAndTheHideFlags)
{
    GameObject& object = AddObject(kSpecialTypeNone, GameObject::kPlain, {540.0f, 150.0f});
    // Reads the flag stored by the last widget update, so a Step has to come between a change and
    // this call. The key uses 1, the priority of a plain object.
    const auto visible = [this, &object] { return map->GetIcons().at({1, &object}).visible; };
    Step();
    EXPECT_FALSE(visible()) << "under the fog";
    SetCell(4, 2, TileCell::kHoleOrNoFog);
    Step();
    EXPECT_TRUE(visible());

    // Carried, it is seen where its carrier is: here deep in the fog at the other end of the ship.
    GameObject& carrier = AddObject(kSpecialTypeNone, GameObject::kPlain, {1020.0f, 150.0f});
    world->Attachments[object.Id] = World::Attachment{carrier.Id, const_string_ref("Hand")};
    // The carrier at x = 1020 is in cell (8, 2), which is still fogged, while the object's own
    // cell (4, 2) is revealed. Going by the object's own position would leave the icon visible.
    Step();
    EXPECT_FALSE(visible());
    world->Attachments.clear();

    struct Case
    {
        const char* name;
        bool hideWhenActive;
        bool hideWhenDisabled;
        bool active;
        bool enabled;
        bool visible;
    };
    // These objects stand in the cell revealed above, so the fog plays no part and the flags
    // decide. The last case shows that hiding when active does not touch an inactive object.
    const Case cases[] = {
        {"active, not hidden when active", false, false, true, true, true},
        {"active, hidden when active", true, false, true, true, false},
        {"disabled, hidden when disabled", false, true, false, false, false},
        {"disabled, not hidden when disabled", true, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& shaped = AddObject(kSpecialTypeNone, GameObject::kPlain, {540.0f, 150.0f}, false,
                                       [&c](GameObjectDefinition& definition) {
                                           definition.mapIconHideWhenActive = c.hideWhenActive;
                                           definition.mapIconHideWhenDisabled = c.hideWhenDisabled;
                                       });
        // The state is changed after the object has joined the world, so the widget has to pick it
        // up at its next update.
        shaped.Activation.Active = c.active;
        shaped.Activation.Enabled = c.enabled;
        Step();
        // Objects of earlier cases stay in the world; the address in the key finds the one made
        // for this case.
        EXPECT_EQ(map->GetIcons().at({1, &shaped}).visible, c.visible);
    }
}

TEST_F(MiniMapRendererTest, LootDetectionShowsCollectableLootThroughTheFog)
{
    struct Case
    {
        const char* name;
        bool detection;
        bool collectable;
        bool visible;
    };
    // No cell is revealed in this test, so detection is the one thing that can make the loot
    // visible, and it does so just for loot whose definition marks it as collected.
    const Case cases[] = {
        {"no detection", false, true, false},
        {"detected", true, true, true},
        {"detection finds only loot that is collected", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world->LootDetection = c.detection;
        GameObject& loot =
            AddObject(kSpecialTypeLoot, GameObject::kPlain, {540.0f, 150.0f}, false,
                      [&c](GameObjectDefinition& definition) { definition.isLootCollected = c.collectable; });
        Step();
        EXPECT_EQ(map->GetIcons().at({40, &loot}).visible, c.visible) << "deep in the fog";
    }
}

TEST_F(MiniMapRendererTest, IconsOfAMovingShipAreDrawnWhereTheShipIsDrawn)
{
    for (uint32_t& cell : ship->layers[0]->cells)
        cell |= TileCell::kHoleOrNoFog;
    GameObject& object = AddObject(kSpecialTypeNone, GameObject::kPlain, {540.0f, 150.0f});
    m_assets.GetTexture("Pointers/minimap_goal");
    m_assets.UploadPending();
    auto pointer = std::make_unique<PointerVisual>(PointerDefinition::GetTable().Find("objective"));
    DrawContext lookupOnly;
    pointer->Draw(lookupOnly, m_assets);
    world->Pointers[World::PointerKey("objective", object.Id)] = std::move(pointer);
    map->SetRect(fpRect(0.0f, 0.0f, 1920.0f, 1080.0f));
    map->SetClip(false);
    const MiniMapFrame frame(2.0f, Screen::Get(0).visibleRect, fpVector2(600.0f, 180.0f),
                             MenuDefinition::GetDefault()->MiniMapPixelSnap);

    struct Case
    {
        const char* name;
        fpVector2 drawnAt;
        fpVector2 shift;
    };
    const Case cases[] = {
        {"docked", {0.0f, 0.0f}, {0.0f, 0.0f}},
        {"sliding away", {300.0f, -40.0f}, {300.0f, -40.0f}},
        {"within a pixel counts as still", {0.6f, 0.6f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Moves the place where the ship is drawn while its body and the object's body stay put.
        // The icons must follow the drawn place: 300 pixels right and 40 up become 90 and 12 map
        // units.
        ship->currentPosition = ship->Body.GetPosition() + c.drawnAt;
        Step();
        test::RecordingDraw draw;
        map->Draw(draw.context);
        const std::vector<DrawnIcon> icons = DrawnIcons(draw.device);
        // The cells were uncovered above, so both icons are drawn in each case, the object's
        // before the pointer's.
        ASSERT_EQ(icons.size(), 2u + 4u) << "the object's icon, the pointer's, the camera's corners";
        const fpVector2 objectAt = frame.ToMap(object.Body.GetPosition() + c.shift);
        // The pointer aims at the middle of the object's box, while the object's own icon stands
        // on its position, so the two expected points are computed separately.
        const fpVector2 pointerAt = frame.ToMap(object.Body.GetBoxCentre() + c.shift);
        for (const auto& [box, at] :
             {std::pair(icons[0].box, objectAt), std::pair(icons[1].box, pointerAt)}) {
            EXPECT_NEAR(box.x + box.width / 2.0f, at.x, 0.01f);
            EXPECT_NEAR(box.Bottom(), at.y, 0.01f);
        }
    }
}

TEST_F(MiniMapRendererTest, AUserViewReturnsToTheCameraInAQuarterSecond)
{
    UseBattleCamera();
    map->SetActive(true);
    Step();
    // The middle of the widget: 100 + 300 / 2 and 50 + 150 / 2. Pressing an active map starts a
    // pan and gives the widget a view of its own, which here starts at the camera's place.
    Press(fpVector2(250.0f, 125.0f));
    ASSERT_TRUE(map->HasUserView());
    EXPECT_TRUE(map->IsPanning());
    // Dragged 30 units right: 100 world pixels.
    input.pointer.position = fpVector2(280.0f, 125.0f);
    map->HandleInput(input);
    // The drag of 30 units over 0.3 units per pixel moves the focus from 600 to 700, and it
    // arrives there in the camera's own frame.
    CameraStep();
    EXPECT_NEAR(world->View.FocusPoint.x, 700.0f, 0.01f);
    EXPECT_TRUE(world->View.Panned) << "the camera keeps the place instead of following a unit back";
    Release();
    EXPECT_FALSE(map->IsPanning());
    EXPECT_EQ(map->GetUserViewCentre(), fpVector2(600.0f, 180.0f)) << "a drag moves the camera, not the view";

    // The camera moves on its own: the view follows it over 0.25 s, then goes.
    world->View.PanLocked = false;
    // The pan lock is lifted just before this, so the move counts as the camera's own and the user
    // view starts on its way back.
    MoveCameraTo(fpVector2(900.0f, 180.0f));
    for (int frame = 0; frame < 8; ++frame)
        Step();
    ASSERT_TRUE(map->HasUserView());
    // The view covers the distance at a rate of 4 a second: 8 frames give 8 / 60 * 4 = 0.533, so
    // it stands at 600 + 300 * 0.533 = 760.
    EXPECT_NEAR(map->GetUserViewCentre().x, 600.0f + 300.0f * (8.0f * kFrame * 4.0f), 0.1f);
    int frames = 8;
    // The limit of 60 frames ends the loop if the view never goes; the check below then fails
    // instead of the test hanging.
    while (map->HasUserView() && frames < 60) {
        Step();
        ++frames;
    }
    // 0.25 s is 15 frames, and the view may be dropped a frame after it arrives. The tolerance
    // accepts 15 to 17.
    EXPECT_NEAR(frames, 16, 1) << "0.25 s at 60 frames a second, then the view goes";
}

TEST_F(MiniMapRendererTest, HoldingBeyondTheDragAreaPansAtThePanSpeed)
{
    UseBattleCamera();
    const float speed = SettingsHandler::Instance()->GetFloat("Minimap.PanSpeed");
    // With a speed of 0 the distance check below would pass without any panning.
    ASSERT_GT(speed, 0.0f);
    map->SetActive(true);
    Step();
    Press(fpVector2(250.0f, 125.0f));
    // The drag area is the widget less B * 600 / 2 = 90 units either side horizontally: 190 to 310.
    input.pointer.position = fpVector2(395.0f, 125.0f);
    map->HandleInput(input);
    CameraStep();
    // Taken after the first camera frame, so the jump made by the drag itself is not counted as
    // panning.
    const float start = world->View.FocusPoint.x;
    // One frame of holding: the input is repeated with the pointer still down, the widget advances
    // the pan, then the camera takes the new focus. 10 frames cover a sixth of the pan speed.
    for (int frame = 0; frame < 10; ++frame) {
        map->HandleInput(input);
        Step();
        CameraStep();
    }
    EXPECT_NEAR(world->View.FocusPoint.x - start, speed * 10.0f * kFrame, 0.5f);
    EXPECT_LE(world->View.FocusPoint.x, 1200.0f + 600.0f / 2.1f + 0.01f) << "within reach of the ship";
}

TEST_F(MiniMapRendererTest, ATapOnTheInactiveMapJumpsTheCameraAtTheNextUpdate)
{
    UseBattleCamera();
    Step();
    // The map is not set active in this test. The call locks the pan at once, but the camera stays
    // where it is until the widget's update and the camera's frame below.
    map->JumpCameraTo(fpVector2(310.0f, 125.0f));
    EXPECT_TRUE(world->View.PanLocked);
    Step();
    CameraStep();
    // 60 units right of the centre: 200 world pixels.
    EXPECT_NEAR(world->CameraState.Target.x, 800.0f, 0.01f);
    EXPECT_NEAR(world->View.FocusPoint.y, 180.0f, 0.01f);

    const fpVector2 before = world->View.FocusPoint;
    // The widget begins at (100, 50), so (10, 10) misses it and the request must be dropped
    // without moving the focus.
    map->JumpCameraTo(fpVector2(10.0f, 10.0f));
    Step();
    CameraStep();
    EXPECT_EQ(world->View.FocusPoint, before) << "outside the widget";
}

TEST_F(MiniMapRendererTest, ReleasingADragLeavesTheCameraRectangleInsideTheWidget)
{
    // UseBattleCamera is left out, so no camera frame runs and the camera stays exactly where
    // MoveCameraTo puts it.
    map->SetActive(true);
    Step();
    Press(fpVector2(250.0f, 125.0f));
    // The camera jumps away without the view following, as a script would move it.
    MoveCameraTo(fpVector2(3000.0f, 180.0f));
    Release();
    // Built from the view centre that the release left behind, without snapping, so that rounding
    // does not blur the edges.
    const MiniMapFrame frame(2.0f, kWidget, map->GetUserViewCentre(), false);
    const fpRect& k = world->Camera.visibleRect;
    // The camera shows x from 2700 to 3300, which is 180 of the widget's 300 units. The widget
    // reaches 150 / 0.3 = 500 pixels either side of its centre, so the centre has to lie between
    // 2800 and 3200; the old one at 600 would leave the rectangle far outside.
    EXPECT_LE(frame.ToMap({k.Right(), k.Bottom()}).x, kWidget.Right() + 0.01f);
    EXPECT_GE(frame.ToMap({k.x, k.y}).x, kWidget.x - 0.01f);
}

} // namespace
} // namespace vek
