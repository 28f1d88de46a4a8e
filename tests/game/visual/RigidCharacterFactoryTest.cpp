/*
 * Creates characters with particle effects from files in a temporary bundle, steps them and checks
 * how the effects follow their emitter points. The suite writes the bundle once, and each test or
 * table case makes a new factory and rig from it. A character's emitter point names an effect
 * definition, whose entries name effects of the particle set; the factory turns each entry it can
 * resolve into an attachment. Update then moves the animation, places the effects and stops or
 * restarts them, and the tests read the results from the attachments, the collected emitters and
 * the bounds.
 */
#include "game/visual/RigidCharacterFactory.h"

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/graphics/characters/RigidCharacterDefinition.h"
#include "engine/graphics/characters/RigidCharacterWriter.h"
#include "engine/graphics/particles/ParticleEffect.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "game/definitions/presentation/EffectDefinition.h"
#include "game/visual/HandledRigidCharacter.h"

#include "../../support/LogCapture.h"
#include "../../support/TempFolder.h"
#include "../../support/TestImages.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace vek {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// "steady" emits 20 a second for ever; "puff" is a burst of three that is over after 0.2 s.
constexpr const char* kParticles = R"(<ParticleSet Version="1">
  <Effect Name="steady"><Emitter Duration="1" Loop="true"><Rate Base="20"/><Life Base="1"/></Emitter></Effect>
  <Effect Name="puff"><Emitter Burst="3" MaxParticles="3"><Life Base="0.2"/></Emitter></Effect>
</ParticleSet>)";

// Each flag is paired with an entry that lacks it, so that a case can compare the two. One entry
// names an effect the particle set does not have, to be left out without losing its neighbour.
constexpr const char* kEffects = R"(<EffectDefinitions>
  <Effect><Name>factory_front_a</Name><ParticleEffect IsLight="true">steady</ParticleEffect></Effect>
  <Effect><Name>factory_front_b</Name>
    <ParticleEffect ForceRestart="true" DontMirror="true">puff</ParticleEffect>
    <ParticleEffect>no_such_particles</ParticleEffect>
  </Effect>
  <Effect><Name>factory_back</Name>
    <ParticleEffect HideOnDisable="true" IgnoreRotation="true">puff</ParticleEffect>
    <ParticleEffect Ordering="behind">steady</ParticleEffect>
  </Effect>
  <Effect><Name>factory_gadget</Name><ParticleEffect>steady</ParticleEffect></Effect>
</EffectDefinitions>)";

// The transform is nine numbers of rotation, three for each axis, and then the translation.
CharacterEmitterPoint Point(const char* name, uint16_t bone, std::array<float, 12> transform,
                            std::vector<std::pair<std::string, std::string>> properties)
{
    return {name, bone, transform, std::move(properties)};
}

// A clip whose only key, at time 0, turns the emitter point off, so the point is hidden for as
// long as the clip plays. The number is the point's index in the character's emitter list.
CharacterClip HideClip(const char* name, uint16_t point)
{
    CharacterClip clip;
    clip.name = name;
    clip.emitterTracks = {{point, {{0.0f, false, -1}}}};
    return clip;
}

// A rig of two points: "front" on the mirrored arm (two effect definitions, one with an entry the particle
// set lacks), "back" on the root turned a quarter (an unknown definition and a property of another key
// first). Its one shape sits far to the left, so that it shows apart from the effects.
RigidCharacterData Rig()
{
    RigidCharacterData data;
    // The arm sits 10 to the right of the root with x scaled by -1. Whatever hangs on it runs to
    // the left: a point 5 along the arm ends up at 10 - 5 = 5 from the root.
    data.bones = {{"Root", -1, {}}, {"Arm", 0, {10, 0, 0, -1, 1}}};
    CharacterShape body;
    body.name = "Body";
    body.texture = "body";
    // The pivot is 10 in from the left, so the shape's left edge is at -210, and at -110 once the
    // rig stands at x 100.
    body.placement = {-200, 0, 0, 1, 1};
    body.size = {20, 10};
    body.pivot = {10, 10};
    data.shapes = {body};
    data.emitters = {
        Point("front", 1, {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0},
              {{"Particle", "factory_front_a"}, {"Particle", "factory_front_b"}}),
        Point("back", 0, {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, -20, 0},
              {{"Sound", "factory_back"}, {"Particle", "no_such_effect"}, {"Particle", "factory_back"}})};
    // Moves the arm from 10 to 20 in one second, linearly, and keeps the mirroring in both keys.
    CharacterClip swing;
    swing.name = "Swing";
    swing.boneTracks = {
        {1,
         {{0.0f, kCharacterKeyLinear, {10, 0, 0, -1, 1}}, {1.0f, kCharacterKeyLinear, {20, 0, 0, -1, 1}}}}};
    // The indices 0 and 1 follow the order of the emitter list above and must change with it.
    data.clips = {HideClip("HideFront", 0), HideClip("HideBack", 1), swing};
    return data;
}

// One bone with one steady effect and no shape, small enough to hang on other characters.
RigidCharacterData Gadget()
{
    RigidCharacterData data;
    data.bones = {{"Root", -1, {}}};
    data.emitters = {Point("tip", 0, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, {{"Particle", "factory_gadget"}})};
    return data;
}

// A shape without a texture and no emitter points: nothing to show.
RigidCharacterData Plain()
{
    RigidCharacterData data;
    data.bones = {{"Root", -1, {}}};
    CharacterShape shape;
    shape.name = "Ghost";
    shape.size = {10, 10};
    data.shapes = {shape};
    return data;
}

// The members are public because the case functions below reach them through a reference to this
// class, and C++ does not let a derived test class use protected members that way.
class RigidCharacterFactoryTest : public ::testing::Test
{
public:
    // Runs once before the first test. The files must be written before the handler is pointed at
    // them, and the handler set before the definitions load, as their path is relative to the
    // bundle.
    static void SetUpTestSuite()
    {
        s_bundle = new test::TempFolder;
        s_bundle->Write("Bundle/Effects/ingame.pe", kParticles);
        s_bundle->Write("Bundle/Definitions/factory_effects.xml", kEffects);
        test::WriteImage(s_bundle->Path() / "Bundle/Characters/Test/body.png",
                         test::SolidImage(16, 16, {255, 255, 255, 255}));
        for (const auto& [file, data] : {std::pair{"rig.kbz", Rig()}, std::pair{"gadget.kbz", Gadget()},
                                         std::pair{"plain.kbz", Plain()}}) {
            // Goes through the real file format, so the tests also cover reading the characters
            // back.
            const std::vector<uint8_t> bytes = WriteRigidCharacter(data);
            s_bundle->Write(std::string("Bundle/Characters/Test/") + file,
                            std::string(bytes.begin(), bytes.end()));
        }
        FileHandler::Init(*s_bundle / "Bundle", *s_bundle / "user");
        RegisterEngineAssetTypes();
        // GetTable gives a const reference, and the cast allows these definitions to be loaded
        // into it for the suite.
        const_cast<DefinitionTable<EffectDefinition>&>(EffectDefinition::GetTable())
            .LoadFiles("Definitions/factory_effects.xml");
    }
    static void TearDownTestSuite()
    {
        delete s_bundle;
        s_bundle = nullptr;
    }

    void SetUp() override
    {
        // Set again each time, because one test points the handler at a folder of its own.
        FileHandler::Init(*s_bundle / "Bundle", *s_bundle / "user");
        m_factory = std::make_unique<RigidCharacterFactory>(m_assets);
        // Named without its extension here and with it in AttachGadgets; both forms must find the
        // file.
        m_rig = m_factory->Create("Characters/Test/rig");
        ASSERT_NE(m_rig, nullptr);
        m_rig->position = fpVector2(100, 50);
    }

    const HandledRigidCharacter& Handled(const RigidCharacter& character) const
    {
        const HandledRigidCharacter* handled = HandledRigidCharacter::Of(character);
        EXPECT_NE(handled, nullptr);
        return *handled;
    }
    // The index counts the character's own attachments only; children are asked through their own
    // character.
    ParticleEffect& Effect(const RigidCharacter& character, size_t index) const
    {
        return *Handled(character).GetAttachments().at(index).effect;
    }
    // dt drives the effects. characterDt, when given, drives the animation instead, so the two can
    // run at different speeds.
    void Update(float dt, std::optional<float> characterDt = std::nullopt)
    {
        RigidCharacterFactory::Update(*m_rig, m_offset, dt, characterDt);
    }
    void Play(const char* clip)
    {
        AnimationPlayRequest request;
        request.clipName = clip;
        // Looping keeps a hide clip in force however long the test steps.
        request.playMode = kPlayLoop;
        ASSERT_TRUE(m_rig->GetAnimationPlayer().Play(request));
    }
    // Ends the clip started by Play. The effects learn of it on the next Update, not here.
    void Show() { m_rig->GetAnimationPlayer().StopLayer(0); }
    // The rig with a gadget on its arm and another on that gadget.
    std::shared_ptr<RigidCharacter> AttachGadgets()
    {
        std::shared_ptr<RigidCharacter> gadget = m_factory->Create("Characters/Test/gadget.kbz");
        std::shared_ptr<RigidCharacter> nested = m_factory->Create("Characters/Test/gadget.kbz");
        EXPECT_TRUE(gadget->Attach("nested", "Root", "", 1, nested, 0.0f));
        EXPECT_TRUE(m_rig->Attach("gadget", "Arm", "", 1, gadget, 0.0f));
        return gadget;
    }
    // Names the collected emitters in the order they are given, which is what the cases compare.
    std::vector<std::string> Collected() const
    {
        std::vector<CollectedEmitter> list;
        RigidCharacterFactory::CollectEmitters(*m_rig, list);
        std::vector<std::string> names;
        for (const CollectedEmitter& emitter : list)
            names.push_back(emitter.entry->name.str());
        return names;
    }

    static test::TempFolder* s_bundle;
    test::LogCapture m_log;
    AssetHandler m_assets;
    // Declared after the asset handler it is built on, so that it is destroyed before it.
    std::unique_ptr<RigidCharacterFactory> m_factory;
    std::shared_ptr<RigidCharacter> m_rig;
    // Not zero, so that an offset mixed into the spawn position would show.
    fpVector2 m_offset{7, 9};
};

test::TempFolder* RigidCharacterFactoryTest::s_bundle = nullptr;

TEST_F(RigidCharacterFactoryTest, WhatHandledCharactersDoWithTheirEmitters)
{
    struct Case
    {
        const char* name;
        std::function<void(RigidCharacterFactoryTest&)> run;
    };
    // Attachments of the rig: 0 steady and 1 puff on "front", 2 puff and 3 steady on "back".
    const std::vector<Case> cases = {
        {"every Particle property of a point, in order, leaving out what is unknown",
         [](RigidCharacterFactoryTest& t) {
             const auto& attachments = t.Handled(*t.m_rig).GetAttachments();
             ASSERT_EQ(attachments.size(), 4u);
             // Pairs of point index and effect name. The unknown particle effect, the unknown
             // definition and the Sound property leave no gap in the list.
             const std::vector<std::pair<uint32_t, std::string>> expected = {
                 {0, "steady"}, {0, "puff"}, {1, "puff"}, {1, "steady"}};
             for (size_t i = 0; i < expected.size(); ++i) {
                 EXPECT_EQ(attachments[i].point, expected[i].first) << i;
                 EXPECT_EQ(attachments[i].entry->name.str(), expected[i].second) << i;
             }
             EXPECT_EQ(attachments[3].entry->ordering, EffectParticle::kBehind);
             EXPECT_TRUE(RigidCharacterFactory::HasLightEmitter(*t.m_rig));
         }},
        {"no emitter points: handled, without attachments or light",
         [](RigidCharacterFactoryTest& t) {
             const std::shared_ptr<RigidCharacter> plain = t.m_factory->Create("Characters/Test/plain.kbz");
             ASSERT_NE(plain, nullptr);
             EXPECT_EQ(plain->GetKindTag(), HandledRigidCharacter::kKindTag);
             EXPECT_TRUE(t.Handled(*plain).GetAttachments().empty());
             EXPECT_FALSE(RigidCharacterFactory::HasLightEmitter(*plain));
         }},
        {"effects follow their points, turned and mirrored unless told not to",
         [](RigidCharacterFactoryTest& t) {
             t.m_rig->tint = Color4(1.0f, 0.5f, 0.0f, 0.5f);
             t.Update(0.1f);
             const ParticleEmitterSettings& front = t.Effect(*t.m_rig, 0).GetSettings();
             // The rig at 100, plus 10 for the arm, less 5 along the mirrored arm gives 105. The
             // offset is not in this sum; it is the effect's position.
             EXPECT_EQ(front.spawnOffset, fpVector2(105, 50)) << "5 along the mirrored arm, 10 out";
             EXPECT_EQ(t.Effect(*t.m_rig, 0).position, fpVector2(7, 9)) << "the offset";
             // The arm's mirroring turns the point's x axis to the left, which reads as half a
             // turn.
             EXPECT_FLOAT_EQ(front.angle, kPi);
             EXPECT_TRUE(front.mirrored);
             EXPECT_EQ(front.tint, Color4::ToPackedPremultiplied(t.m_rig->tint));
             EXPECT_FALSE(t.Effect(*t.m_rig, 1).GetSettings().mirrored) << "DontMirror";
             EXPECT_FLOAT_EQ(t.Effect(*t.m_rig, 1).GetSettings().angle, kPi);
             // The point lies 20 above the root, so y is 50 - 20 = 30.
             EXPECT_EQ(t.Effect(*t.m_rig, 2).GetSettings().spawnOffset, fpVector2(100, 30));
             EXPECT_FLOAT_EQ(t.Effect(*t.m_rig, 2).GetSettings().angle, 0.0f) << "IgnoreRotation";
             EXPECT_FLOAT_EQ(t.Effect(*t.m_rig, 3).GetSettings().angle, kPi / 2.0f);
             EXPECT_FALSE(t.Effect(*t.m_rig, 3).GetSettings().mirrored);
         }},
        {"a hidden point stops at once, its effect still runs and is collected unless it hides",
         [](RigidCharacterFactoryTest& t) {
             t.Update(0.5f);
             EXPECT_EQ(t.Collected(), (std::vector<std::string>{"steady", "puff", "puff", "steady"}));
             const size_t live = t.Effect(*t.m_rig, 3).GetLiveParticleCount();
             // 20 particles a second for half a second, each living one second, so none has died
             // yet.
             ASSERT_EQ(live, 10u);
             t.Play("HideBack");
             t.Update(0.25f);
             EXPECT_TRUE(t.Effect(*t.m_rig, 2).GetSettings().stopped);
             EXPECT_TRUE(t.Effect(*t.m_rig, 3).GetSettings().stopped);
             EXPECT_FALSE(t.Effect(*t.m_rig, 0).GetSettings().stopped);
             EXPECT_EQ(t.Effect(*t.m_rig, 3).GetLiveParticleCount(), live) << "none new, none gone yet";
             // The entry with HideOnDisable is the one that drops out. The steady effect on the
             // same point stays, so its remaining particles can still be drawn.
             EXPECT_EQ(t.Collected(), (std::vector<std::string>{"steady", "puff", "steady"}));
             // Makes 1.05 s since the point was hidden, longer than the one second a particle
             // lives.
             t.Update(0.8f);
             EXPECT_LT(t.Effect(*t.m_rig, 3).GetLiveParticleCount(), live) << "the flight lives out its time";
         }},
        {"shown again, a finished effect starts over and another resumes",
         [](RigidCharacterFactoryTest& t) {
             t.Update(0.05f);
             // The burst appears in the first step and outlives its 0.2 s in this one, so it has
             // finished before the point is hidden.
             t.Update(0.3f);
             ASSERT_TRUE(t.Effect(*t.m_rig, 2).IsFinished());
             const size_t steady = t.Effect(*t.m_rig, 3).GetLiveParticleCount();
             t.Play("HideBack");
             // Steps of no time let the effects see the point go and come back without emitting or
             // ageing, so the particle count can be compared exactly.
             t.Update(0.0f);
             t.Show();
             t.Update(0.0f);
             EXPECT_FALSE(t.Effect(*t.m_rig, 3).GetSettings().stopped);
             EXPECT_EQ(t.Effect(*t.m_rig, 3).GetLiveParticleCount(), steady) << "resumed, not reset";
             t.Update(0.01f);
             EXPECT_EQ(t.Effect(*t.m_rig, 2).GetLiveParticleCount(), 3u) << "the finished burst again";
         }},
        {"shown again, a force-restarted effect starts over before it has finished",
         [](RigidCharacterFactoryTest& t) {
             ParticleEffect& forced = t.Effect(*t.m_rig, 1);
             t.Update(0.05f);
             t.Play("HideFront");
             t.Update(0.05f);
             // Only 0.1 s of the burst's 0.2 s have passed, so a restart here can come only from
             // ForceRestart.
             ASSERT_FALSE(forced.IsFinished());
             t.Show();
             t.Update(0.01f);
             ASSERT_EQ(forced.GetLiveParticleCount(), 3u);
             // The count alone proves nothing, since the old burst also had three particles. Those
             // would now be 0.11 s old, and new ones are at most 0.01 s.
             for (const Particle& particle : forced.GetParticles(0))
                 EXPECT_LT(particle.age, 0.05f) << "a new burst, not the one of 0.1 s ago";
         }},
        {"the animation takes the character's step, the effects the frame's",
         [](RigidCharacterFactoryTest& t) {
             t.Play("Swing");
             // A quarter second of the swing moves the arm from 10 to 12.5, which with the rig at
             // 100 makes 112.5. The frame's half second would have given 115.
             t.Update(0.5f, 0.25f);
             EXPECT_FLOAT_EQ(t.m_rig->GetBoneTransforms()[1].translation.x, 112.5f);
             EXPECT_EQ(t.Effect(*t.m_rig, 0).GetLiveParticleCount(), 10u) << "20 a second for 0.5 s";
         }},
        {"a hidden child attachment stops its effects and those of its own children",
         [](RigidCharacterFactoryTest& t) {
             const std::shared_ptr<RigidCharacter> gadget = t.AttachGadgets();
             const RigidCharacter& nested = *gadget->GetAttachments()[0].child;
             t.Update(0.1f);
             // The rig's own four come first, then the gadget's, then that of the character nested
             // on it.
             EXPECT_EQ(t.Collected(),
                       (std::vector<std::string>{"steady", "puff", "puff", "steady", "steady", "steady"}))
                 << "depth first";
             t.m_rig->SetAttachmentHidden("gadget", true);
             t.Update(0.1f);
             EXPECT_TRUE(t.Effect(*gadget, 0).GetSettings().stopped);
             // Only the gadget was hidden, so the nested character's effect stops by inheriting
             // that state.
             EXPECT_TRUE(t.Effect(nested, 0).GetSettings().stopped);
             EXPECT_FALSE(t.Effect(*t.m_rig, 0).GetSettings().stopped);
         }},
        {"bounds: the mask picks the shapes, the effects always count, nothing gives the position",
         [](RigidCharacterFactoryTest& t) {
             t.Update(0.1f);
             // Mask 0 picks no shapes. The effects are near x 100, so a left edge below zero would
             // mean the body had been counted.
             const fpRect effects = RigidCharacterFactory::GetRigidCharacterBounds(*t.m_rig, 0);
             EXPECT_GT(effects.width, 0.0f);
             EXPECT_GT(effects.x, 0.0f) << "the shape far left is not measured";
             const fpRect all =
                 RigidCharacterFactory::GetRigidCharacterBounds(*t.m_rig, RigidCharacter::kOwnShapes);
             EXPECT_FLOAT_EQ(all.x, -110.0f) << "the shape's left edge";
             // The body ends far to the left of the effects, so it widens the bounds on that side
             // and leaves the right edge alone.
             EXPECT_FLOAT_EQ(all.x + all.width, effects.x + effects.width);

             const std::shared_ptr<RigidCharacter> plain = t.m_factory->Create("Characters/Test/plain");
             plain->position = fpVector2(30, 40);
             RigidCharacterFactory::Update(*plain, fpVector2(), 0.1f);
             // The mask -1 has every bit set, yet the untextured shape adds nothing and the result
             // is an empty rectangle at the position.
             EXPECT_EQ(RigidCharacterFactory::GetRigidCharacterBounds(*plain, -1), fpRect(30, 40, 0, 0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a new factory and rig, so clips, attachments and particles of one case
        // do not carry over to the next.
        SetUp();
        c.run(*this);
    }
}

TEST_F(RigidCharacterFactoryTest, ACharacterThatDoesNotLoadIsEmptyAndLoggedOnce)
{
    EXPECT_EQ(m_factory->Create("Characters/Test/missing"), nullptr);
    // Both spellings lead to the same file, so the second failure must not be logged again.
    EXPECT_EQ(m_factory->Create("Characters/Test/missing.kbz"), nullptr);
    size_t lines = 0;
    for (const std::string& line : m_log.Lines())
        lines += line.find("missing.kbz") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1u);
}

TEST_F(RigidCharacterFactoryTest, PlainCharactersPassThroughUntouched)
{
    auto definition = m_assets.Get<RigidCharacterDefinition>(const_string_ref("Characters/Test/rig.kbz"));
    // Built straight from the definition and not by the factory, so it has no effects although its
    // file has emitter points. The factory's functions must accept such characters too.
    RigidCharacter plain(definition);
    plain.position = fpVector2(100, 50);
    RigidCharacterFactory::Update(plain, fpVector2(), 0.1f);
    std::vector<CollectedEmitter> list;
    RigidCharacterFactory::CollectEmitters(plain, list);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(RigidCharacterFactory::HasLightEmitter(plain));
    // The body alone still gives the left edge of -110.
    EXPECT_FLOAT_EQ(RigidCharacterFactory::GetRigidCharacterBounds(plain, RigidCharacter::kOwnShapes).x,
                    -110.0f);
}

TEST_F(RigidCharacterFactoryTest, WithoutItsParticleSetAFactoryMakesBareCharacters)
{
    test::TempFolder empty;
    const std::vector<uint8_t> bytes = WriteRigidCharacter(Rig());
    empty.Write("Bundle/Characters/Test/rig.kbz", std::string(bytes.begin(), bytes.end()));
    FileHandler::Init(empty / "Bundle", empty / "user");
    // A new handler, so nothing cached from the full bundle can stand in for what this folder
    // lacks.
    AssetHandler assets;
    RigidCharacterFactory factory(assets);
    EXPECT_TRUE(m_log.Has({"Effects/ingame.pe"}));
    const std::shared_ptr<RigidCharacter> rig = factory.Create("Characters/Test/rig");
    ASSERT_NE(rig, nullptr);
    // The rig still loads with its emitter points, but without a particle set no entry can be
    // resolved.
    EXPECT_TRUE(Handled(*rig).GetAttachments().empty());
}

} // namespace
} // namespace vek
