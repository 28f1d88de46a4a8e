#include "game/battle/physics/PhysicsSimulator.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/PhysicalObjectDefinition.h"
#include "game/world/entities/GameObject.h"
#include "game/world/entities/PhysicalObject.h"

#include "../ships/WalkGraphFixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

// A solid border round one room of 12 x 4 tiles; its floor's face lies at y 300, its ceiling's at 60.
const std::vector<std::string> kHullShip = {
    "##############", "#............#", "#............#",
    "#............#", "#............#", "##############",
};

// The plate's centre at rest on the floor: half its height and the skins of plate and hull above it.
constexpr float kRestingY = 300.0f - 6.0f - 2.4f;

class LooseObjectsTest : public test::WalkGraphFixture
{
protected:
    PhysicsSimulator& Physics() const { return simulator->GetPhysicsSimulator(); }

    // A plate of the sample's kind that fades out instead of turning into a game object.
    static std::shared_ptr<PhysicalObjectDefinition> FadingPlate()
    {
        // A copy, so that clearing the replacement doesn't affect the plates that other tests take
        // from the table.
        auto definition = std::make_shared<PhysicalObjectDefinition>(
            *PhysicalObjectDefinition::GetTable().Find("debris_plate"));
        definition->replacementWhenStill.clear();
        return definition;
    }
    // An empty outline leaves the shape to the definition. With the spawn check off, an object
    // that overlaps the hull isn't marked as embedded.
    PhysicalObject& AddLoose(std::shared_ptr<const PhysicalObjectDefinition> definition, fpVector2 position,
                             bool spawnCheck = true, std::vector<fpVector2> outline = {})
    {
        auto owned = std::make_unique<PhysicalObject>(std::move(definition), Random::GetGlobal());
        owned->Body.SetPosition(position);
        owned->SpawnCheck = spawnCheck;
        owned->Outline = std::move(outline);
        world->AssignEntityId(*owned);
        return static_cast<PhysicalObject&>(world->AddEntity(std::move(owned)));
    }
    PhysicalObject& AddPlate(fpVector2 position, bool spawnCheck = true)
    {
        return AddLoose(PhysicalObjectDefinition::GetTable().Find("debris_plate"), position, spawnCheck);
    }
    // Time goes on from where the last call stopped, so several calls in one test add up. 30
    // frames at the default length make one second.
    void Run(int frames, float dt = 1.0f / 30.0f)
    {
        for (int i = 0; i < frames; ++i) {
            m_time += dt;
            Physics().Step(UpdateInfo{dt, m_time, false});
        }
    }
};

TEST_F(LooseObjectsTest, DebrisMeetingTheFloorRestsUnlessItLiesInItOrItsCentreDoes)
{
    AddShip(kHullShip);
    struct Case
    {
        const char* name;
        float y;
        bool spawnCheck;
        bool embedded;
        bool passes;
    };
    // The plate is 12 px high, so at y 297 its lower edge is at 303, already past the floor's face
    // at 300, with its centre still inside the room. At 302 the centre has crossed as well. The
    // last two cases share that height and differ just in the spawn check.
    const Case cases[] = {
        {"dropped in the room", 200.0f, true, false, false},
        {"touching the floor, centre above it", 297.0f, false, false, false},
        // A face meets only what comes from the room: from within the wall the plate falls through.
        {"touching the floor, centre in it", 302.0f, false, false, true},
        {"spawned across the floor's face", 302.0f, true, true, true},
    };
    std::vector<PhysicalObject*> plates;
    for (size_t i = 0; i < std::size(cases); ++i)
        plates.push_back(&AddPlate({240.0f + 240.0f * float(i), cases[i].y}, cases[i].spawnCheck));
    // The flag is read before the first step, so it must have been set while the plate was being
    // added.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(plates[i]->Body.Embedded, cases[i].embedded) << cases[i].name;
    // Four seconds are enough for the plates to settle, or to fall well past y 400, which is 100
    // px below the floor's face.
    Run(120);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const float y = plates[i]->Body.GetPosition().y;
        if (cases[i].passes)
            EXPECT_GT(y, 400.0f);
        else
            EXPECT_NEAR(y, kRestingY, 1.0f);
    }
}

TEST_F(LooseObjectsTest, DebrisWithoutReplacementFadesAtOnceWhenEmbeddedElseAfterItsDelay)
{
    AddShip(kHullShip);
    // At y 302 with the spawn check on, this plate lies across the floor's face and counts as
    // embedded; the other one starts in open room.
    PhysicalObject& stuck = AddLoose(FadingPlate(), {600.0f, 302.0f});
    PhysicalObject& free = AddLoose(FadingPlate(), {900.0f, 200.0f});
    // The ids are copied while both objects exist, because the references can't be used once an
    // object has been removed.
    const uint32_t stuckId = stuck.Id;
    const uint32_t freeId = free.Id;
    // The sample's fade: 1 s after 8 s of delay; an embedded piece skips the delay.
    Run(2 * 30);
    // A faded object is found in the registry until this call, so the lookup has to come after it.
    world->FlushRemovals();
    EXPECT_EQ(world->Registry.FindEntity(stuckId), nullptr);
    ASSERT_NE(world->Registry.FindEntity(freeId), nullptr);
    EXPECT_NEAR(free.Body.GetPosition().y, kRestingY, 1.0f);
    // Together with the two seconds above this makes 10 s, past the 9 s that delay and fade take
    // for the plate on the floor.
    Run(8 * 30);
    world->FlushRemovals();
    EXPECT_EQ(world->Registry.FindEntity(freeId), nullptr);
}

TEST_F(LooseObjectsTest, DebrisWithAReplacementBecomesItsGameObjectOnceAtRest)
{
    AddShip(kHullShip);
    PhysicalObject& plate = AddPlate({900.0f, 200.0f}, false);
    const uint32_t plateId = plate.Id;
    const auto stills = [&] {
        std::vector<const GameObject*> found;
        world->Registry.GameObjects.ForEach([&](const GameObject& object) {
            if (object.Definition->GetName().view() == "debris_plate_still")
                found.push_back(&object);
        });
        return found;
    };
    Run(10);
    EXPECT_TRUE(stills().empty()) << "still falling";
    // Box2D puts a body to sleep half a second after it stops.
    Run(3 * 30);
    world->FlushRemovals();
    EXPECT_EQ(world->Registry.FindEntity(plateId), nullptr);
    const std::vector<const GameObject*> replaced = stills();
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_NEAR(replaced[0]->Body.GetPosition().x, 900.0f, 2.0f);
    EXPECT_NEAR(replaced[0]->Body.GetPosition().y, kRestingY, 1.0f);
    Run(30);
    EXPECT_EQ(stills().size(), 1u) << "replaced once";
}

TEST_F(LooseObjectsTest, ATwelvePointOutlineBecomesTwoFansSharingItsFirstPoint)
{
    std::vector<fpVector2> outline;
    for (int i = 0; i < 12; ++i) {
        const float angle = float(i) * 2.0f * 3.14159265f / 12.0f;
        outline.push_back({30.0f * std::cos(angle), 30.0f * std::sin(angle)});
    }
    PhysicalObject& wheel =
        AddLoose(PhysicalObjectDefinition::GetTable().Find("debris_plate"), {600.0f, 200.0f}, false, outline);
    // Looks for the point anywhere in the polygon, since Box2D may store the vertices in another
    // order than they were given. The outline is in pixels and is scaled to metres first.
    const auto contains = [&](const b2PolygonShape& shape, size_t index) {
        const b2Vec2 point(outline[index].x * kPixelsToMetres, outline[index].y * kPixelsToMetres);
        for (int32 i = 0; i < shape.m_count; ++i)
            if (b2Distance(shape.m_vertices[i], point) < 1e-4f)
                return true;
        return false;
    };
    std::vector<const b2PolygonShape*> shapes;
    for (b2Fixture* f = wheel.Body.BoxBody->GetFixtureList(); f; f = f->GetNext())
        shapes.insert(shapes.begin(), static_cast<const b2PolygonShape*>(f->GetShape()));
    ASSERT_EQ(shapes.size(), 2u);
    const std::vector<std::vector<size_t>> expected = {{0, 1, 2, 3, 4, 5, 6, 7}, {0, 6, 7, 8, 9, 10, 11}};
    for (size_t fan = 0; fan < 2; ++fan) {
        ASSERT_EQ(size_t(shapes[fan]->m_count), expected[fan].size()) << fan;
        for (size_t index : expected[fan])
            EXPECT_TRUE(contains(*shapes[fan], index)) << fan << " " << index;
    }
    // The main fixture is the fan made first. With two fixtures it is the second in the list,
    // behind the newer one at the head.
    EXPECT_EQ(wheel.Body.MainFixture, wheel.Body.BoxBody->GetFixtureList()->GetNext());
}

// A tall oval (20 x 160 px half-axes, 12 points, so two fans) across a grate two rows above the floor: its
// upper fan meets the grate's top face and its lower fan the bottom face, each from the room, while its
// centre of mass lies in the grate. Both contacts let it through, so it falls to the floor and rests there,
// where its centre is in the room and the floor holds it.
TEST_F(LooseObjectsTest, DebrisAcrossAGrateFallsThroughItAndRestsOnTheFloorBelow)
{
    AddShip({
        "##############",
        "#............#",
        "#............#",
        "#............#",
        "##########...#",
        "#............#",
        "#............#",
        "#............#",
        "#............#",
        "#............#",
        "##############",
    });
    std::vector<fpVector2> outline;
    for (int i = 0; i < 12; ++i) {
        const float angle = 3.14159265f + float(i) * 2.0f * 3.14159265f / 12.0f;
        outline.push_back({20.0f * std::cos(angle), 160.0f * std::sin(angle)});
    }
    // The grate's faces lie at y 240 and 300, the floor's at 600; the centre of mass is 3.8 px below the
    // body's place, the fans' centroids 43 px above it and 66 px below.
    PhysicalObject& oval = AddLoose(FadingPlate(), {600.0f, 260.0f}, false, outline);
    ASSERT_FALSE(oval.Body.Embedded);
    Run(4 * 30);
    const float y = oval.Body.BoxBody->GetWorldCenter().y / kPixelsToMetres;
    EXPECT_GT(y, 400.0f) << "through the grate";
    EXPECT_LT(y, 600.0f) << "on the floor";
    EXPECT_LT(oval.Body.BoxBody->GetLinearVelocity().Length(), 0.05f);
}

TEST_F(LooseObjectsTest, ALampHangsFromTheCeilingAboveOrFiftyPixelsWithoutOne)
{
    AddShip(kHullShip);
    const auto lamp = PhysicalObjectDefinition::GetTable().Find("hanging_lamp");
    // This lamp is below the ship's ceiling, while the other is 2000 px above the ship with
    // nothing over it to hang from.
    PhysicalObject& inside = AddLoose(lamp, {600.0f, 200.0f}, false);
    PhysicalObject& outside = AddLoose(lamp, {600.0f, -2000.0f}, false);
    ASSERT_EQ(inside.Ropes.size(), 1u);
    ASSERT_EQ(outside.Ropes.size(), 1u);
    // Held at the top centre of its box, 6 px above its centre.
    EXPECT_TRUE(inside.Ropes[0].lower.EqualsWithin({600.0f, 194.0f}, 1e-3f));
    EXPECT_NEAR(inside.Ropes[0].upper.y, 60.0f, 0.5f);
    // Without a ceiling the upper end is placed 50 px straight above the lower one, so the lamp
    // still gets a rope.
    EXPECT_EQ(outside.Ropes[0].upper, outside.Ropes[0].lower - fpVector2(0.0f, 50.0f));
    Run(90);
    // It falls no further than the rope reaches, and the rope's end follows it.
    for (const PhysicalObject* hanging : {&inside, &outside}) {
        const PhysicalObject::RopeEnds& rope = hanging->Ropes[0];
        EXPECT_TRUE(rope.lower.EqualsWithin(hanging->Body.GetPosition() + fpVector2(0.0f, -6.0f), 1e-3f));
        // The rope inside is 194 - 60 = 134 px long. The lamp's centre hangs 6 px below the rope's
        // end, so the allowance of 8 leaves 2 px of slack.
        EXPECT_LT(hanging->Body.GetPosition().y, rope.upper.y + (hanging == &inside ? 134.0f : 50.0f) + 8.0f);
    }
}

TEST_F(LooseObjectsTest, HangingThingsNearTheViewSwayOtherDebrisDoesNot)
{
    // Without gravity nothing else sets these objects moving, so any sideways speed must come from
    // the sway.
    world->Physics.GetBox2DWorld().SetGravity({0.0f, 0.0f});
    world->ViewRect = {0.0f, 0.0f, 1920.0f, 1080.0f};
    auto still = std::make_shared<PhysicalObjectDefinition>(
        *PhysicalObjectDefinition::GetTable().Find("hanging_lamp"));
    // The lamps are left without ropes, so that no joint pulls on them. The near one sways all the
    // same, which shows that the sway follows from the definition and not from an actual rope.
    still->ropes.clear();
    PhysicalObject& near = AddLoose(still, {600.0f, 200.0f}, false);
    // The view ends at x 1920, so this lamp is far outside it. The plate is inside, but its kind
    // doesn't sway.
    PhysicalObject& far = AddLoose(still, {6000.0f, 200.0f}, false);
    PhysicalObject& plate = AddPlate({900.0f, 200.0f}, false);
    Run(3);
    EXPECT_NE(near.Body.GetVelocity().x, 0.0f);
    EXPECT_EQ(far.Body.GetVelocity().x, 0.0f);
    EXPECT_EQ(plate.Body.GetVelocity().x, 0.0f);
}

} // namespace
} // namespace vek
