/*
 * Checks physical objects, ladders, projectiles, shapes and effects, both as built and as saved
 * and loaded. The first tests look at values taken from definitions and at small calculations such
 * as a ladder's tiles or a projectile's spin. The later ones pass bytes through test::LoadError
 * into a fresh entity, with the bytes coming from Saved or written field by field. Hand-written
 * records must follow the exact order in which the loader reads, starting with the base record
 * that the entities share.
 */
#include "engine/foundation/math/Random.h"
#include "game/definitions/items/ProjectileDefinition.h"
#include "game/definitions/objects/ObjectKind.h"
#include "game/definitions/objects/PhysicalObjectDefinition.h"
#include "game/definitions/presentation/EffectDefinition.h"
#include "game/world/entities/Effect.h"
#include "game/world/entities/Ladder.h"
#include "game/world/entities/PhysicalObject.h"
#include "game/world/entities/Projectile.h"
#include "game/world/entities/ShapeObject.h"

#include "../../../support/ArchiveBytes.h"
#include "../../../support/SampleEntityTest.h"
#include "../EntityRecordBytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vek {
namespace {

using test::Bytes;

// Makers for the entities that need a definition; the ones that can do without are built in place
// with just the random generator.
class OtherEntitiesTest : public test::SampleEntityTest
{
protected:
    static std::unique_ptr<PhysicalObject> NewPlate()
    {
        return std::make_unique<PhysicalObject>(PhysicalObjectDefinition::GetTable().Find("debris_plate"),
                                                Random::GetGlobal());
    }
    static std::unique_ptr<Effect> NewEffect()
    {
        return std::make_unique<Effect>(EffectDefinition::GetTable().Find("reactor_hum"),
                                        Random::GetGlobal());
    }
    static std::shared_ptr<const ProjectileDefinition> Shot(const char* name)
    {
        return ProjectileDefinition::GetTable().Find(name);
    }
};

TEST_F(OtherEntitiesTest, APhysicalObjectTakesItsMasksFadeAndPriorityFromItsDefinition)
{
    const auto lamp = std::make_unique<PhysicalObject>(
        PhysicalObjectDefinition::GetTable().Find("hanging_lamp"), Random::GetGlobal());
    EXPECT_EQ(lamp->Type, EntityType::PhysicalObject);
    EXPECT_EQ(lamp->Body.CollisionCategory, uint32_t(kObjectKindHanging));
    EXPECT_EQ(lamp->Body.CollideAgainst, uint32_t(kObjectKindInterior | kObjectKindActor));
    EXPECT_EQ(lamp->RenderPriority, 3);
    EXPECT_TRUE(lamp->HasReplacement);
    EXPECT_TRUE(lamp->SimFlag);
    EXPECT_EQ(lamp->VisualScale, fpVector2(1.0f, 1.0f));
    EXPECT_EQ(lamp->VisualParameters, (std::array<uint8_t, 48>{}));
    EXPECT_TRUE(lamp->FadeCountdown.IsRunning());
    // As with other fades, the delay is included: 9 s remain although the fade itself takes 1 s.
    EXPECT_FLOAT_EQ(lamp->FadeCountdown.Remaining(), 9.0f);
    EXPECT_FLOAT_EQ(lamp->FadeCountdown.Duration(), 1.0f);
}

TEST_F(OtherEntitiesTest, ALadderCoversTheTilesAboveItsFoot)
{
    struct Case
    {
        int32_t length;
        iRect rect;
    };
    // The rectangle ends just above the foot. With the foot in row 10 and length 3 it starts at
    // row 10 - 3 = 7 and covers rows 7, 8 and 9, but not row 10. Length 0 gives an empty rectangle
    // at row 10.
    for (const Case c : {Case{3, iRect(4, 7, 1, 3)}, Case{0, iRect(4, 10, 1, 0)}}) {
        Ladder ladder(Random::GetGlobal());
        EXPECT_EQ(ladder.Anchor, fpVector2(0.5f, 1.0f));
        ladder.Body.SetPosition(ladder.TileToWorld({4, 10}));
        ladder.Length = c.length;
        EXPECT_EQ(ladder.GetTileRect(), c.rect) << c.length;
    }
}

TEST_F(OtherEntitiesTest, AProjectileIsResetFromItsDefinitionAndSpinsWithItsSide)
{
    // Built without a definition, as a reusable projectile. The next lines leave traces of an
    // earlier shot, which Reset has to clear before it takes over the new definition's values.
    Projectile pooled(Random::GetGlobal());
    pooled.RemovalState = 1;
    pooled.HitIds = {4};
    pooled.DamageHits.push_back({});
    pooled.Reset(Shot("pistol_round"));
    EXPECT_EQ(pooled.RemovalState, 0);
    EXPECT_TRUE(pooled.HitIds.empty());
    EXPECT_TRUE(pooled.DamageHits.empty());
    EXPECT_EQ(pooled.Damage.amount, 3);
    EXPECT_EQ(pooled.StopMask, uint32_t(kObjectKindActor));
    EXPECT_EQ(pooled.TraceLength, 1200.0f);
    EXPECT_EQ(pooled.SightLineLength, 600.0f);

    Projectile grenade(Shot("grenade"), Random::GetGlobal());
    EXPECT_EQ(grenade.TraceLength, 900.0f); // no trace distance of its own: its distance
    EXPECT_EQ(grenade.StopMask, 0u);
    EXPECT_TRUE(grenade.ShowExplosionRadius);
    // Each reset draws a new random value, even for the same definition.
    const uint32_t firstDraw = grenade.ShotRandom;
    grenade.Reset(Shot("grenade"));
    EXPECT_NE(grenade.ShotRandom, firstDraw);

    struct Case
    {
        fpVector2 direction;
        float spin;
    };
    // The sign of the spin follows the horizontal direction alone: x = -1 gives -6, while x = 0
    // and x = 0.6 both give 6. Straight up or down therefore counts as the positive side.
    for (const Case c : {Case{{-1.0f, 0.0f}, -6.0f}, Case{{0.0f, 1.0f}, 6.0f}, Case{{0.6f, -0.8f}, 6.0f}}) {
        grenade.Launch(c.direction);
        EXPECT_EQ(grenade.Velocity, c.direction * 700.0f);
        EXPECT_EQ(grenade.Body.GetAngularVelocity(), c.spin);
    }
}

TEST_F(OtherEntitiesTest, AShapeIsAPointOrARectangle)
{
    // The starting size depends on the type: a point is 1 by 1, and a rectangle has no extent
    // until one is set.
    EXPECT_EQ(ShapeObject(ShapeObject::kPoint, Random::GetGlobal()).Size, fpVector2(1.0f, 1.0f));
    EXPECT_EQ(ShapeObject(ShapeObject::kRectangle, Random::GetGlobal()).Size, fpVector2(0.0f, 0.0f));
}

// Playing comes back only for an effect that waits for no start event.
TEST_F(OtherEntitiesTest, AnEffectThatWaitsForItsStartEventLoadsStopped)
{
    struct Case
    {
        const char* startEvent;
        bool playing;
    };
    for (const Case c : {Case{"", true}, Case{"reactor_on", false}}) {
        auto effect = NewEffect();
        // A new effect already plays, so in the second case it is the load that has to stop the
        // copy.
        EXPECT_TRUE(effect->Playing);
        effect->StartEvent = c.startEvent;
        const Bytes saved = Saved(*effect);
        auto copy = NewEffect();
        ASSERT_EQ(test::LoadError(saved, *copy), "(no error)");
        EXPECT_EQ(copy->Playing, c.playing) << c.startEvent;
    }
}

TEST_F(OtherEntitiesTest, EveryKindReadsBackWhatItWrote)
{
    auto plate = NewPlate();
    plate->Ropes = {{{1.0f, 2.0f}, {3.0f, 4.0f}}};
    plate->VisualName = const_string_ref("plate_dented");
    // The last of the 48 bytes is set, so a record that cut the array short would not match.
    plate->VisualParameters[47] = 9;
    plate->Entries = {{5, 6}};
    plate->SimName = const_string_ref("spark");
    plate->Body.SetVelocity({30.0f, -12.0f});
    plate->Body.SetAngle(0.5f);
    plate->Body.SetAngularVelocity(-2.0f);
    auto ladder = std::make_unique<Ladder>(Random::GetGlobal());
    ladder->Length = 4;
    // Saved as a rectangle but loaded into a point further down, so the bytes match only if the
    // type is restored from the record.
    auto shape = std::make_unique<ShapeObject>(ShapeObject::kRectangle, Random::GetGlobal());
    shape->Size = {240.0f, 60.0f};
    shape->Name = "exit_zone";
    shape->Occupied = true;
    auto effect = NewEffect();
    effect->StopEvent = "reactor_off";
    effect->AttachedEntityId = 12;
    effect->AttachLocator = const_string_ref("Top");
    effect->Angle = 1.5f;
    effect->Scale = {2.0f, 2.0f};
    effect->KeepWhenFinished = true;
    auto shot = std::make_unique<Projectile>(Shot("grenade"), Random::GetGlobal());
    shot->Body.SetPosition({10.0f, 20.0f});

    // Each entity is paired with the maker of the object it is loaded into. The projectile's
    // reader is built without a definition, so its record must be readable without knowing one.
    const std::pair<std::unique_ptr<Entity>, std::function<std::unique_ptr<Entity>()>> records[] = {
        {std::move(plate), [] { return NewPlate(); }},
        {std::move(ladder), [] { return std::make_unique<Ladder>(Random::GetGlobal()); }},
        {std::move(shape),
         [] { return std::make_unique<ShapeObject>(ShapeObject::kPoint, Random::GetGlobal()); }},
        {std::move(effect), [] { return NewEffect(); }},
        {std::move(shot), [] { return std::make_unique<Projectile>(Random::GetGlobal()); }},
    };
    for (const auto& [entity, make] : records) {
        const Bytes saved = Saved(*entity);
        auto copy = make();
        ASSERT_EQ(test::LoadError(saved, *copy), "(no error)") << int(entity->Type);
        EXPECT_EQ(Saved(*copy), saved) << int(entity->Type);
        // Each proper prefix, including the empty one, must fail with one of the two messages and
        // never load as a shorter record. A fresh entity is used for each cut.
        for (size_t length = 0; length < saved.size(); ++length) {
            auto cut = make();
            EXPECT_THAT(test::LoadError(Bytes(saved.begin(), saved.begin() + length), *cut),
                        testing::AnyOf("Unexpected end of stream", "Invalid string value"))
                << int(entity->Type) << ": " << length << " of " << saved.size();
        }
    }
}

TEST_F(OtherEntitiesTest, AVersionZeroPhysicalObjectHoldsItsFadeAsRawBytes)
{
    const Bytes bytes = test::WrittenBytes([](OutputArchive& out) {
        test::WriteBaseRecord(out, {50.0f, 70.0f});
        // The record's own version, directly after the base record. It makes the loader expect the
        // fade as a raw block further down.
        out.WriteVarint(0);
        out.WriteVarint(0); // ropes
        out.WriteString("plate_bent");
        out.WriteRaw(fpVector2(1.0f, -1.0f));
        out.WriteString("");
        // Each byte holds its own index, so finding 47 at index 47 shows that the array was read
        // from the right offset.
        for (int i = 0; i < 48; ++i)
            out.WriteByte(uint8_t(i));
        out.WriteRaw(int32_t(7)); // render priority
        out.WriteVarint(0);       // 8-byte records
        // The raw block is 16 bytes long: the running flag and three zero bytes, then two floats
        // and an integer of four bytes each. Leaving out one of the zero bytes would shift all
        // that follows.
        out.WriteByte(0);         // the raw countdown: stopped, 0.25 of 0.5 s, easing 1
        out.WriteByte(0);
        out.WriteByte(0);
        out.WriteByte(0);
        out.WriteRaw(0.25f);
        out.WriteRaw(0.5f);
        out.WriteRaw(int32_t(1));
        out.WriteBool(false);
        out.WriteBool(true);
        out.WriteString("");
        // The body's motion comes last, as velocity, angle and angular velocity. Getting these
        // values right also shows that the fields before them were read at their proper lengths.
        out.WriteRaw(fpVector2(3.0f, 4.0f));
        out.WriteRaw(0.125f);
        out.WriteRaw(-1.0f);
    });
    auto plate = NewPlate();
    ASSERT_EQ(test::LoadError(bytes, *plate), "(no error)");
    EXPECT_EQ(plate->Body.GetPosition(), fpVector2(50.0f, 70.0f));
    EXPECT_EQ(plate->VisualName, const_string_ref("plate_bent"));
    EXPECT_EQ(plate->VisualScale, fpVector2(1.0f, -1.0f));
    EXPECT_EQ(plate->VisualParameters[47], 47);
    EXPECT_EQ(plate->RenderPriority, 7);
    EXPECT_FALSE(plate->FadeCountdown.IsRunning());
    EXPECT_EQ(plate->FadeCountdown.Remaining(), 0.25f);
    EXPECT_EQ(plate->FadeCountdown.Duration(), 0.5f);
    EXPECT_EQ(plate->FadeCountdown.Easing(), 1);
    EXPECT_FALSE(plate->SimFlag);
    EXPECT_EQ(plate->Body.GetVelocity(), fpVector2(3.0f, 4.0f));
    EXPECT_EQ(plate->Body.GetAngle(), 0.125f);
    EXPECT_EQ(plate->Body.GetAngularVelocity(), -1.0f);
}

TEST_F(OtherEntitiesTest, EachFaultGivesItsMessage)
{
    // Each record's own part after the base record, with one field broken.
    const auto withBase = [](const std::function<void(OutputArchive&)>& write) {
        return test::WrittenBytes([&](OutputArchive& out) {
            test::WriteBaseRecord(out, {0.0f, 0.0f});
            write(out);
        });
    };
    // The flag comes after the type, yet a record with both broken (type 2, flag 2) is expected to
    // report the flag. The type is thus judged only once the flag has been read, and moving that
    // check would change the message.
    const auto shape = [](uint8_t shapeType, uint8_t flag) {
        // Captures by value, because the inner function runs after the parameters of the outer one
        // are gone.
        return [=](OutputArchive& out) {
            out.WriteVarint(0);
            out.WriteRaw(fpVector2(1.0f, 1.0f));
            out.WriteString("marker");
            out.WriteByte(shapeType);
            out.WriteByte(flag);
        };
    };
    const auto effectFlag = [](uint8_t value) {
        return [=](OutputArchive& out) {
            out.WriteVarint(0);
            for (int i = 0; i < 3; ++i)
                out.WriteString("");
            out.WriteRaw(uint32_t(0));
            out.WriteString("");
            out.WriteRaw(0.0f);
            out.WriteRaw(0.0f);
            out.WriteRaw(fpVector2(1.0f, 1.0f));
            // Eight flag bytes close the record, and only the sixth gets the value under test. The
            // load has to pass five valid flags before it meets the broken one.
            for (int i = 0; i < 8; ++i)
                out.WriteByte(i == 5 ? value : 0);
        };
    };
    // Writes nothing after the version, so the loader must refuse the number at once. If it read
    // on, the message would be about the end of the stream.
    const auto version = [](uint32_t value) { return [=](OutputArchive& out) { out.WriteVarint(value); }; };
    // Used with a negative and a very large length, since the loader limits the value at both
    // ends.
    const auto ladderLength = [](int32_t length) {
        return [=](OutputArchive& out) {
            out.WriteVarint(0);
            out.WriteRaw(length);
        };
    };
    struct Case
    {
        const char* what;
        Bytes bytes;
        std::function<std::unique_ptr<Entity>()> make;
        const char* message;
    };
    // The projectile case is the only one written without the base record in front: its version
    // number is the first thing in the bytes, so the base record's own version check has to refuse
    // it.
    const Case cases[] = {
        {"physical object version", withBase(version(2)), [] { return NewPlate(); }, "Invalid version"},
        {"ladder version", withBase(version(1)), [] { return std::make_unique<Ladder>(Random::GetGlobal()); },
         "Invalid version"},
        {"ladder longer than any layer", withBase(ladderLength(1627389696)),
         [] { return std::make_unique<Ladder>(Random::GetGlobal()); }, "Invalid ladder length"},
        {"ladder of negative length", withBase(ladderLength(-1)),
         [] { return std::make_unique<Ladder>(Random::GetGlobal()); }, "Invalid ladder length"},
        {"shape version", withBase(version(1)),
         [] { return std::make_unique<ShapeObject>(ShapeObject::kPoint, Random::GetGlobal()); },
         "Invalid version"},
        {"shape type", withBase(shape(2, 0)),
         [] { return std::make_unique<ShapeObject>(ShapeObject::kPoint, Random::GetGlobal()); },
         "Invalid shape type"},
        {"shape flag", withBase(shape(2, 2)),
         [] { return std::make_unique<ShapeObject>(ShapeObject::kPoint, Random::GetGlobal()); },
         "Invalid bool value"},
        {"effect version", withBase(version(1)), [] { return NewEffect(); }, "Invalid version"},
        {"effect flag", withBase(effectFlag(2)), [] { return NewEffect(); }, "Invalid bool value"},
        {"projectile base version", test::WrittenBytes(version(1)),
         [] { return std::make_unique<Projectile>(Random::GetGlobal()); }, "Invalid version"},
    };
    // A mismatch is reported with the case's label and the loop goes on, so one run shows each
    // case that fails.
    for (const Case& c : cases) {
        auto entity = c.make();
        EXPECT_EQ(test::LoadError(c.bytes, *entity), c.message) << c.what;
    }
}

} // namespace
} // namespace vek
