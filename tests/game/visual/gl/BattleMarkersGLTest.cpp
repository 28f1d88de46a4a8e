#include "../../../engine/graphics/gl/GLTestContext.h"

#include "game/actions/attacks/ActionMelee.h"
#include "game/actions/movement/ActionRoam.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/items/ProjectileDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/world/entities/Projectile.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/GridTileMap.h"
#include "LitFrameFixture.h"

#include <cstdlib>

namespace vek {
namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 480;

// A ship of eight rows filling the view, every cell explored, the bottom row floor. The current crew
// member stands on (1, 6), inside an evacuation zone over (1, 6) and (2, 6) whose exit crate is on (1, 7).
class BattleMarkersGLTest : public test::LitFrameFixture
{
protected:
    BattleMarkersGLTest() : LitFrameFixture(kWidth, kHeight) {}
    void SetUp() override
    {
        LitFrameFixture::SetUp();
        session->SetGameState(GameState::Combat);
        world->TurnFactions = {world->PlayerFaction};
        // Before the ship, so that it meets the ship as it joins.
        RecreateVisualizer();
        auto map = test::GridTileMap(
            {"......", "......", "......", "......", "......", "......", "......", "______"});
        for (uint32_t& cell : map->layers[0]->cells)
            cell |= TileCell::kHoleOrNoFog;
        map->Body.BoxSize = fpVector2(float(kWidth), float(kHeight));
        world->AssignEntityId(*map);
        ship = &static_cast<TileMap&>(world->AddEntity(std::move(map)));
        world->TileMapBuilt.Emit(*ship);

        actor = &AddCurrentActor(fpVector2(180.0f, 419.0f));
        // The tile-map simulator places the nodes; here the actor's by hand.
        GraphNode* node = ship->GetCellAt(iVector2(1, 6));
        node->worldTile = iVector2(1, 6);
        actor->Node = node;
        world->CrewIds = {actor->Id};
        GameObject& exit = AddCrate(fpVector2(180.0f, 479.0f));
        TileMapZone zone;
        zone.active = true;
        zone.tiles = {iVector2(1, 6), iVector2(2, 6)};
        zone.entityId = int32_t(exit.Id);
        ship->zones.push_back(zone);
        m_assets.UploadPending();
    }
    // A crate with its 60 x 60 box standing on the position, at full health so that it shows no bar.
    GameObject& AddCrate(const fpVector2& position)
    {
        auto definition = std::make_shared<GameObjectDefinition>();
        definition->hitPoints = 10;
        auto made = std::make_unique<GameObject>(GameObject::kPlain, definition, Random::GetGlobal());
        made->Body.SetPosition(position);
        made->Body.BoxOrigin = fpVector2(-30.0f, -60.0f);
        made->Body.BoxSize = fpVector2(60.0f, 60.0f);
        made->HitPoints = 10;
        world->AssignEntityId(*made);
        return static_cast<GameObject&>(world->AddEntity(std::move(made)));
    }
    // Pixels of the rectangle within the tolerance of the colour (alpha not compared).
    static int CountPixels(const RgbaImage& frame, int x0, int y0, int x1, int y1, const uint8_t (&rgb)[3],
                           int tolerance)
    {
        int count = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, frame.size.y); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, frame.size.x); ++x) {
                const uint8_t* p = frame.At(x, y);
                if (std::abs(p[0] - rgb[0]) <= tolerance && std::abs(p[1] - rgb[1]) <= tolerance &&
                    std::abs(p[2] - rgb[2]) <= tolerance)
                    ++count;
            }
        return count;
    }

    TileMap* ship = nullptr;
    Actor* actor = nullptr;
};

TEST_F(BattleMarkersGLTest, AimLineBlastRingTargetIconZoneAndGizmoSitWhereTheyBelong)
{
    // An aim preview along row 1 to x 600, ending there with a blast radius of 100.
    auto made = std::make_unique<Projectile>(std::make_shared<ProjectileDefinition>(), Random::GetGlobal());
    made->IsPreview = true;
    made->TraceLength = 1000.0f;
    made->SightLineLength = 1000.0f;
    made->SightLineColor = Color4(1, 1, 1, 1);
    made->ShowExplosionRadius = true;
    made->Damage.damageRadius = 100.0f;
    for (const float x : {60.0f, 600.0f})
        made->RecordedPath.push_back({fpVector2(), 0.0f, fpVector2(x, 90.0f)});
    ProjectileEvent end;
    end.Kind = ProjectileEvent::kEnd;
    end.PointIndex = 1;
    made->Events = {end};
    world->AssignEntityId(*made);
    world->AddEntity(std::move(made));

    // A punch selected on a crate at (4, 7); the free-fire gizmo shown at (420, 240).
    GameObject& target = AddCrate(fpVector2(540.0f, 479.0f));
    ActionPtr melee(new ActionMelee(ActionDefinition::GetTable().Find("melee")));
    static_cast<ActionMelee&>(*melee).TargetIds = {target.Id};
    static_cast<ActionMelee&>(*melee).Select(target.Id, false);
    actor->CurrentAction = melee;
    actor->ActionState = Actor::kActionSelected;
    actor->AimGizmoShown = true;
    actor->AimTargetPoint = fpVector2(420.0f, 240.0f);

    DrawFrame("battle_markers.png", 0.1f);
    const RgbaImage frame = DrawFrame("battle_markers.png", 0.1f);
    actor->CurrentAction.reset();

    // The line's soft white dots over the red clear colour; it stops at its end, inside the ring.
    const uint8_t white[3] = {255, 200, 200};
    EXPECT_GT(CountPixels(frame, 100, 80, 560, 100, white, 60), 0) << "the aim line";
    EXPECT_EQ(CountPixels(frame, 610, 80, 660, 100, white, 60), 0) << "nothing past the line's end";
    // The ring's band lies 70 to 100 px round the end, in four mirrored quarters, orange at three quarters
    // over the red.
    const uint8_t ring[3] = {255, 96, 48};
    for (const auto [x, y] :
         {std::pair{685, 90}, std::pair{515, 90}, std::pair{600, 175}, std::pair{600, 5}}) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_GT(CountPixels(frame, x - 4, y - 4, x + 4, y + 4, ring, 12), 0);
    }
    EXPECT_EQ(CountPixels(frame, 560, 50, 640, 80, ring, 12), 0) << "the ring is hollow";

    // The target icon round the middle of the crate's box, (540, 449).
    const uint8_t icon[3] = {255, 96, 64};
    EXPECT_GT(CountPixels(frame, 500, 409, 580, 480, icon, 12), 100);
    EXPECT_EQ(CountPixels(frame, 530, 439, 550, 459, icon, 12), 0) << "a ring, hollow";
    // The zone's two slots over tiles (1, 6) and (2, 6), translucent blue over the red (the actor bar's
    // arrow stands on the first), and nothing beyond them.
    const uint8_t slot[3] = {183, 60, 96};
    EXPECT_EQ(CountPixels(frame, 240, 362, 358, 418, slot, 8), 118 * 56);
    EXPECT_EQ(CountPixels(frame, 362, 362, 478, 418, slot, 8), 0);
    // One counter, for the one crew member, lit as it stands inside: 240 above the exit's tile.
    const uint8_t counter[3] = {64, 160, 255};
    EXPECT_EQ(CountPixels(frame, 180, 188, 204, 212, counter, 4), 24 * 24);
    // The gizmo's ring, still in its intro, round the aim point.
    const uint8_t gizmo[3] = {255, 224, 96};
    EXPECT_GT(CountPixels(frame, 380, 200, 460, 280, gizmo, 12), 0);
    EXPECT_EQ(CountPixels(frame, 0, 200, 360, 280, gizmo, 12), 0);
}

TEST_F(BattleMarkersGLTest, RoamingShowsOnlyTheRoamingWalksDestination)
{
    session->SetGameState(GameState::Roaming);
    auto definition = std::make_shared<ActionDefinition>();
    auto* roam = new ActionRoam(definition);
    // To (4, 7); the step targets hold the destination first.
    GraphNode* destination = ship->GetCellAt(iVector2(4, 7));
    destination->worldTile = iVector2(4, 7);
    roam->RoamPath.stepTargets = {{destination, 0}};
    actor->CurrentAction = ActionPtr(roam);
    actor->ActionState = Actor::kActionSelected;
    actor->AimGizmoShown = true;
    actor->AimTargetPoint = fpVector2(420.0f, 240.0f);
    const RgbaImage frame = DrawFrame("battle_markers_roaming.png", 0.1f);
    actor->CurrentAction.reset();

    // The walk marker (48 x 48, its foot on the point) at (4 * 120 + 60, 7 * 60 - 60).
    const uint8_t marker[3] = {96, 224, 255};
    EXPECT_GT(CountPixels(frame, 516, 312, 564, 360, marker, 8), 48 * 40);
    EXPECT_EQ(CountPixels(frame, 516, 362, 564, 420, marker, 8), 0) << "the marker ends at its foot";
    const uint8_t slot[3] = {183, 60, 96};
    EXPECT_EQ(CountPixels(frame, 240, 362, 358, 418, slot, 8), 0) << "no zones while roaming";
    const uint8_t gizmo[3] = {255, 224, 96};
    EXPECT_EQ(CountPixels(frame, 380, 200, 460, 280, gizmo, 12), 0) << "no gizmo while roaming";
}

} // namespace
} // namespace vek
