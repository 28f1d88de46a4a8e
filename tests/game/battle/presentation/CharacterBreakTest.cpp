// A destroyed character breaking into loose pieces, and attachments thrown off.
#include "engine/graphics/characters/RigidCharacter.h"
#include "game/battle/objects/GameObjectSimulator.h"
#include "game/battle/objects/HitTypes.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "game/definitions/objects/PhysicalObjectDefinition.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/PhysicalObject.h"

#include "../../../support/CharacterFixture.h"
#include "../../../support/HeadlessBattle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numbers>
#include <vector>

namespace vek::test {
namespace {

constexpr int32_t kHatBit = 4;

// The chain with its palm shown and given a box of its own: "Body" on the root (box "Torso") and "Palm"
// on the hand two bones further (box "PalmBox", round (115, 53) when the chain stands at (100, 50)).
RigidCharacterData TwoPieceChain()
{
    // The two writes reach into shape 1, so ChainCharacter() has to bring at least two shapes.
    // Clearing the flags is what lets the palm show and so break off as a piece.
    RigidCharacterData data = ChainCharacter();
    data.shapes[1].flags = 0;
    // Index 1 names the box pushed on the next line, which holds only while ChainCharacter()
    // brings exactly one box of its own.
    data.shapes[1].hitBox = 1;
    data.hitBoxes.push_back({"PalmBox", 2, {{-2, -1}, {2, -1}, {2, 1}, {-2, 1}}});
    return data;
}

// Each test dresses the grunt in a rigid character, calls the breaking or detaching code directly
// or through a kill, and then reads two queues: the entities waiting in the world's
// PendingAdditions and the impulses waiting in the physics simulator. No battle step runs in
// between, so both still hold what the call put there.
class CharacterBreakTest : public HeadlessBattle
{
protected:
    void SetUp() override
    {
        HeadlessBattle::SetUp();
        grunt = &SpawnAt("pirate_grunt", {3, 2});
        // Anything that spawning left in the queue would otherwise be counted by Thrown().
        world->PendingAdditions.clear();
    }
    // Registers a fresh character for the grunt, optionally with a hat on the root bone. The
    // returned reference lives only as long as the registry keeps that character: a second call
    // replaces it, so a reference from an earlier call must not be used any more.
    RigidCharacter& Dress(bool hat = false, float scaleX = 1.0f)
    {
        auto character = std::make_shared<RigidCharacter>(ChainDefinition(TwoPieceChain()));
        character->position = {100.0f, 50.0f};
        character->scale.x = scaleX;
        if (hat)
            EXPECT_TRUE(character->Attach("Hat", "Root", "", kHatBit,
                                          std::make_shared<RigidCharacter>(ChainDefinition()), 0.0f));
        // A step of zero poses the bones and shapes from the position and scale set above without
        // advancing time. It comes after those settings because the tests read the transforms
        // straight away.
        character->Update(0.0f);
        // The reference is taken before the move, which leaves the local pointer empty.
        RigidCharacter& made = *character;
        world->Characters->Registry[grunt->Id].character = std::move(character);
        return made;
    }
    // The loose objects waiting to join, in the order they were made.
    std::vector<PhysicalObject*> Thrown() const
    {
        // The raw pointers are borrowed: PendingAdditions still owns the objects, so clearing it
        // ends their life. The type check is what makes the static_cast valid.
        std::vector<PhysicalObject*> thrown;
        for (const std::unique_ptr<Entity>& entity : world->PendingAdditions)
            if (entity->Type == EntityType::PhysicalObject)
                thrown.push_back(static_cast<PhysicalObject*>(entity.get()));
        return thrown;
    }
    std::vector<PhysicsSimulator::QueuedImpulse> PushesOf(const Entity& entity) const
    {
        // Pushes keep the order of the queue, which the tests rely on: the push of the hit comes
        // first and the lift last.
        std::vector<PhysicsSimulator::QueuedImpulse> pushes;
        for (const auto& push : simulator->GetPhysicsSimulator().GetQueuedImpulses())
            if (push.entityId == entity.Id)
                pushes.push_back(push);
        return pushes;
    }

    Actor* grunt = nullptr;
};

// Spawns the pieces once per case and checks two pushes on them: one from the hit, which shrinks
// with the number of bones between the piece and the hit bone, and one upward lift that does not
// shrink. A hit bone gets the full share of 1, a bone two steps away 0.6.
TEST_F(CharacterBreakTest, PiecesArePushedLessTheFurtherTheyLieFromTheHitBone)
{
    const float factor = PhysicalObjectDefinition::GetTable().Find("body_part")->hitForceFactor;
    const float up = PhysicalObjectDefinition::GetTable().Find("body_part")->hitForceUpConstant;
    // The lift is looked for on both pieces, and with a constant of zero those checks would prove
    // nothing.
    ASSERT_GT(up, 0.0f);
    struct Case
    {
        const char* what;
        const char* part;
        fpVector2 hitPoint;
        bool splash;
        float bodyShare;
        float palmShare;
    };
    // In the case without a box name the point (116, 56) lies 1 and 3 units from the middle of the
    // palm box at (115, 53), while the root stands at (100, 50), so the palm has to win.
    const Case cases[] = {
        {"on the torso: the palm two bones away gets 3/5", "Torso", {110.0f, 50.0f}, false, 1.0f, 0.6f},
        {"on the palm", "PalmBox", {116.0f, 56.0f}, false, 0.6f, 1.0f},
        {"no box named: the box nearest the hit point", "", {116.0f, 56.0f}, false, 0.6f, 1.0f},
        {"a splash kill: only the lift", "Torso", {110.0f, 50.0f}, true, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This destroys the pieces of the case before, and the pointers Thrown() gave for them end
        // here.
        world->PendingAdditions.clear();
        simulator->GetPhysicsSimulator().ApplyQueued();
        RigidCharacter& character = Dress();
        // The character is drawn shifted with its ship; the hit and the pieces are in the world's frame.
        const fpVector2 offset = world->GetTileMapDrawOffset(*grunt);
        HitSource source;
        source.PartName = c.part;
        source.HitPoint = c.hitPoint - offset;
        source.Impulse = {100.0f, 0.0f};
        source.ImpulsePerDamage = {10.0f, 0.0f};
        world->Characters->SpawnBodyParts(*grunt, 2, c.splash, source);
        const std::vector<PhysicalObject*> pieces = Thrown();
        // Pieces come in the order of the shapes, Body first and Palm second, so one index below
        // picks the piece, its share and its shape.
        ASSERT_EQ(pieces.size(), 2u);
        const float shares[] = {c.bodyShare, c.palmShare};
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const PhysicalObject& piece = *pieces[i];
            EXPECT_EQ(piece.Definition->GetName().view(), "body_part");
            const fpVector2 at = fpVector2(character.GetShapeTransform(i).translation.x,
                                           character.GetShapeTransform(i).translation.y) -
                                 offset;
            EXPECT_FLOAT_EQ(piece.Body.GetPosition().x, at.x);
            const std::vector<PhysicsSimulator::QueuedImpulse> pushes = PushesOf(piece);
            // A share of zero queues no push for the hit at all, not one of zero strength. The
            // lift is then the only entry, and back() finds it in both situations.
            ASSERT_EQ(pushes.size(), shares[i] > 0.0f ? 2u : 1u);
            if (shares[i] > 0.0f) {
                // The impulse is 100 plus 2 damage times 10 per damage, which makes 120. With the
                // torso hit, the palm gets 120 times 0.6, or 72, before the definition's factor.
                EXPECT_NEAR(pushes[0].impulse.x, 120.0f * factor * shares[i], 1e-3f);
                EXPECT_FLOAT_EQ(pushes[0].impulse.y, 0.0f);
            }
            EXPECT_FLOAT_EQ(pushes.back().impulse.x, 0.0f);
            // Up is negative y.
            EXPECT_FLOAT_EQ(pushes.back().impulse.y, -up);
            EXPECT_FLOAT_EQ(pushes.back().point.x, at.x) << "lifted at the shape";
        }
        // Only the torso case without splash has a body share of 1, so the first push is known to
        // be the one from the hit.
        if (c.bodyShare == 1.0f) {
            EXPECT_FLOAT_EQ(PushesOf(*pieces[0])[0].point.x, source.HitPoint.x)
                << "the hit bone at the hit point";
        }
    }
}

// Uses no damage and a blank hit source, so what the pieces carry comes from the character and the
// grunt alone.
TEST_F(CharacterBreakTest, APieceTakesItsShapesLookBoxAndFlash)
{
    Dress();
    world->HitFlashes.push_back({grunt->Id, 0.3f, 0.4f});
    // The priority of a piece is that of the rig plus the index of its shape, so 7 here gives 7
    // for the body and 8 for the palm.
    grunt->GetVisualRig().RenderPriority = 7;
    world->Characters->SpawnBodyParts(*grunt, 0, false, HitSource());
    const std::vector<PhysicalObject*> pieces = Thrown();
    ASSERT_EQ(pieces.size(), 2u);
    const PhysicalObject& body = *pieces[0];
    EXPECT_EQ(body.TextureName.view(), "body");
    EXPECT_EQ(body.RenderPriority, 7);
    EXPECT_EQ(pieces[1]->RenderPriority, 8);
    // The loop compares corner by corner, so the outline must also keep the order and the starting
    // corner of the hit box.
    const std::vector<fpVector2> box{{-4, -2}, {4, -2}, {4, 2}, {-4, 2}};
    ASSERT_EQ(body.Outline.size(), box.size());
    for (size_t i = 0; i < box.size(); ++i) {
        EXPECT_NEAR(body.Outline[i].x, box[i].x, 1e-4f);
        EXPECT_NEAR(body.Outline[i].y, box[i].y, 1e-4f);
    }
    // The palm's quad turns with its hand, a quarter turn, at twice the size.
    EXPECT_NEAR(pieces[1]->Placement[0], 0.0f, 1e-5f);
    // The first axis of the placement is twice (cos 90°, sin 90°), which is (0, 2).
    EXPECT_NEAR(pieces[1]->Placement[1], 2.0f, 1e-5f);
    // One entry per piece is expected beside the grunt's own, which matches neither id.
    size_t flashes = 0;
    for (const World::HitFlash& flash : world->HitFlashes)
        flashes += flash.EntityId == body.Id || flash.EntityId == pieces[1]->Id;
    EXPECT_EQ(flashes, 2u);
    EXPECT_TRUE(PushesOf(body).size() == 1u) << "no impulse, only the lift";
}

// Goes through the handling of a depleted object instead of calling SpawnBodyParts itself, so it
// covers the path from a kill to the loose pieces and the hat.
TEST_F(CharacterBreakTest, AKillOfAnObjectThatLeavesDebrisBreaksItsCharacter)
{
    // Without this flag in the grunt's definition the rest of the test would have no debris to
    // look for.
    ASSERT_TRUE(grunt->Definition->createDebrisOnDeath);
    Dress(true);
    grunt->HitPoints = 0;
    HitSource source;
    source.PartName = "Torso";
    source.Impulse = {50.0f, 0.0f};
    ASSERT_TRUE(simulator->GetGameObjectSimulator().HandleDepletedObject(*grunt, 3, false, source));
    std::vector<std::string> names;
    for (const PhysicalObject* piece : Thrown())
        names.push_back(piece->Definition->GetName().str());
    // The order counts: the character's own pieces are queued first and its attachment after them,
    // which is why back() below is the hat.
    EXPECT_EQ(names, (std::vector<std::string>{"body_part", "body_part", "Hat"}));
    EXPECT_FALSE(Thrown().back()->HasReplacement);
}

// The returned object is owned by PendingAdditions. Popping adds a lift and hands over the name of
// the hat that was worn, while a plain throw does neither.
TEST_F(CharacterBreakTest, AKnockedOffHatBecomesALooseObjectShowingTheHat)
{
    struct Case
    {
        const char* what;
        float scaleX;
        bool pop;
        fpVector2 scale;
    };
    const Case cases[] = {
        {"popped", 1.0f, true, {1.0f, 1.0f}},
        {"mirrored", -1.0f, true, {-1.0f, 1.0f}},
        {"thrown off, not popped", 1.0f, false, {1.0f, 1.0f}},
    };
    const auto& hatDefinition = *PhysicalObjectDefinition::GetTable().Find("Hat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        simulator->GetPhysicsSimulator().ApplyQueued();
        RigidCharacter& body = Dress(true, c.scaleX);
        grunt->Hat = const_string_ref("bowler");
        // Cleared so that a set flag afterwards can only come from the detaching.
        grunt->VisualsDirty = false;
        PhysicalObject* hat = world->Characters->DetachPart(*grunt, const_string_ref("Hat"), {111.0f, 49.0f},
                                                            {10.0f, 0.0f}, c.pop);
        ASSERT_NE(hat, nullptr);
        EXPECT_EQ(hat->Definition->GetName().view(), "Hat");
        const AffineTransform& root = body.GetBoneTransforms()[0];
        EXPECT_FLOAT_EQ(hat->Body.GetPosition().x,
                        root.translation.x - world->GetTileMapDrawOffset(*grunt).x);
        EXPECT_FLOAT_EQ(hat->VisualScale.x, c.scale.x);
        EXPECT_FLOAT_EQ(hat->VisualScale.y, c.scale.y);
        // Holds for the mirrored case too: the flip is carried by the negative x scale, not by
        // half a turn.
        EXPECT_NEAR(hat->Body.GetAngle(), 0.0f, 1e-5f);
        // Shapes are drawn from the rig's own priority upwards, so two below it lies behind all of
        // them.
        EXPECT_EQ(hat->RenderPriority, grunt->GetVisualRig().RenderPriority - 2)
            << "drawn before every shape";
        EXPECT_EQ(hat->SimName.view(), c.pop ? "bowler" : "");
        EXPECT_TRUE(grunt->Hat.empty());
        EXPECT_TRUE(grunt->VisualsDirty) << "the visual part is taken off";
        const std::vector<PhysicsSimulator::QueuedImpulse> pushes = PushesOf(*hat);
        ASSERT_EQ(pushes.size(), c.pop ? 2u : 1u);
        // The full impulse of 10 is used, with no share lost to distance as with body pieces.
        EXPECT_FLOAT_EQ(pushes[0].impulse.x, 10.0f * hatDefinition.hitForceFactor);
        EXPECT_FLOAT_EQ(pushes[0].point.x, 111.0f);
        if (c.pop) {
            EXPECT_FLOAT_EQ(pushes[1].impulse.y, -hatDefinition.hitForceUpConstant);
        }
        world->PendingAdditions.clear();
    }
}

TEST_F(CharacterBreakTest, NothingIsThrownWithoutSuchAnAttachment)
{
    Dress();
    grunt->VisualsDirty = false;
    EXPECT_EQ(world->Characters->DetachPart(*grunt, const_string_ref("Hat"), {}, {1.0f, 0.0f}, true),
              nullptr);
    EXPECT_TRUE(Thrown().empty());
    // The visuals are marked for a rebuild even when nothing came off, so a null result does not
    // mean that the actor was left untouched.
    EXPECT_TRUE(grunt->VisualsDirty);
}

} // namespace
} // namespace vek::test
