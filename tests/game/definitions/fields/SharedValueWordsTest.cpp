/*
 * Checks small value readers that many definitions share: object kind masks, mode words, camera
 * shake, sound references and colours. The word parsers are driven by tables of text and expected
 * number. The record readers are run over values that are already set, because the main rule under
 * test is what an absent attribute or element leaves untouched.
 */
#include "../../../support/XmlText.h"
#include "engine/foundation/math/Easing.h"
#include "game/definitions/presentation/CameraShake.h"
#include "game/definitions/fields/DefinitionReaders.h"
#include "game/definitions/objects/GameObjectModes.h"
#include "game/definitions/objects/ObjectKind.h"
#include "game/definitions/fields/SoundReference.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vek {
namespace {

using test::ParseXml;

// Both ";" and "|" separate words, and spaces or tabs around a word are ignored. Unknown words add
// no bits but do not spoil the rest, so "actor;robot" is still 1. "cover" stands for both cover
// bits: 64 + 128 = 192.
TEST(ObjectKindMask, WordsAreOredAcrossBothSeparators)
{
    const struct
    {
        const char* text;
        uint32_t expected;
    } cases[] = {
        {"", 0},
        {"none", 0},
        {"actor|door", 5},
        {" cover ; hat ", 192 + 65536},
        {"cover_soft;cover_hard", 192},
        {"\tflammable|\tshield", 4096 + 131072},
        {"background_object;interactable;interior;debris", 32 + 2048 + 1024 + 512},
        {"hanging|ladder|interaction", 2 + 8 + 16},
        {"robot", 0},
        {"Actor", 0},
        {"actor;;|door", 5},
        {"actor;robot", 1},
        {";", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseObjectKindMask(c.text, std::strlen(c.text)), c.expected) << '"' << c.text << '"';
}

// The text goes on after the given length, so a parser that looked for the terminator would add
// the door bit.
TEST(ObjectKindMask, OnlyTheGivenLengthIsRead)
{
    const char text[] = "actor|door";
    EXPECT_EQ(ParseObjectKindMask(text, 5), uint32_t(kObjectKindActor));
}

// Unlike the kind masks, these words are not trimmed, so " force" is unknown and gives 0.
TEST(GameObjectModes, WordsMapExactlyAndUnknownWordsGiveZero)
{
    const struct
    {
        // Lets one table drive all three parsers, which share this signature.
        int32_t (*parse)(std::string_view);
        const char* text;
        int32_t expected;
    } cases[] = {
        {ParseBulletTimeMode, "", kBulletTimeDisable},
        {ParseBulletTimeMode, "disable", kBulletTimeDisable},
        {ParseBulletTimeMode, "chance", kBulletTimeChance},
        {ParseBulletTimeMode, "prefer", kBulletTimePrefer},
        {ParseBulletTimeMode, "force", kBulletTimeForce},
        {ParseBulletTimeMode, "Force", 0},
        {ParseBulletTimeMode, " force", 0},
        {ParseFacingMode, "", kFacingOff},
        {ParseFacingMode, "off", kFacingOff},
        {ParseFacingMode, "front_facing", kFacingFront},
        {ParseFacingMode, "back_facing", kFacingBack},
        {ParseFacingMode, "back", 0},
        {ParseDirectionMode, "rotate", kDirectionRotate},
        {ParseDirectionMode, "flip_x", kDirectionFlipX},
        {ParseDirectionMode, "flip_y", 0},
        {ParseDirectionMode, "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.parse(c.text), c.expected) << '"' << c.text << '"';
}

// Parses three times into the same record, so each step starts from what the previous one left
// behind.
TEST(CameraShake, AttributesOverrideAndAbsentOnesKeepTheRecord)
{
    CameraShake shake;
    shake.distance = 3.0f;
    shake.time = 0.5f;
    shake.interpolation = kEasingCubic;

    auto document = ParseXml("<CameraShake Time='1.25'/>");
    shake.Parse(document.child("CameraShake"));
    EXPECT_FLOAT_EQ(shake.distance, 3.0f);
    EXPECT_FLOAT_EQ(shake.time, 1.25f);
    EXPECT_EQ(shake.interpolation, kEasingCubic);

    // Time is absent this time, while the distance and the interpolation are replaced.
    document = ParseXml("<CameraShake Distance='12' Interpolation='SmoothStep'/>");
    shake.Parse(document.child("CameraShake"));
    EXPECT_FLOAT_EQ(shake.distance, 12.0f);
    EXPECT_EQ(shake.interpolation, kEasingSmoothStep);

    document = ParseXml("<CameraShake Interpolation='wobbly'/>");
    shake.Parse(document.child("CameraShake"));
    // Compared with the easing parser's own answer, so the test does not fix what an unknown word
    // maps to.
    EXPECT_EQ(shake.interpolation, ParseEasingType("wobbly"));
}

TEST(SoundReference, ElementTextIsTheSoundAndAttributesAreOptional)
{
    SoundReference fresh;
    auto document = ParseXml("<ConstantSound>engine_hum</ConstantSound>");
    fresh.Parse(document.child("ConstantSound"));
    EXPECT_EQ(fresh.sound, const_string_ref("engine_hum"));
    EXPECT_FLOAT_EQ(fresh.volume, 1.0f);
    EXPECT_FLOAT_EQ(fresh.range, 1500.0f);

    SoundReference inherited = fresh;
    inherited.volume = 0.25f;
    // The element exists but has no text, so the sound is cleared, whereas the absent Volume keeps
    // its 0.25.
    document = ParseXml("<Row><ConstantSound Range='300'/></Row>");
    inherited.Parse(document.child("Row").child("ConstantSound"));
    EXPECT_TRUE(inherited.sound.empty());
    EXPECT_FLOAT_EQ(inherited.volume, 0.25f);
    EXPECT_FLOAT_EQ(inherited.range, 300.0f);

    SoundReference kept = fresh;
    // A missing element is a null node, and parsing it changes nothing. This differs from an empty
    // element, which clears the sound.
    kept.Parse(document.child("Row").child("Missing"));
    EXPECT_EQ(kept.sound, const_string_ref("engine_hum"));
}

// Absent and empty are different cases: a missing attribute, child or row returns the current
// colour, but one that is present and blank returns a default Color4.
TEST(DefinitionReaders, Color4FromAttributeOrChildOrTheCurrentColour)
{
    // Tint mixes spaces and a comma to show that both separate the components.
    const auto document =
        ParseXml("<Row Tint='0.5 0.25, 1 0.75' Blank=''><Shade>1 0.5 0 1</Shade><Empty/></Row>");
    const pugi::xml_node row = document.child("Row");
    const Color4 current(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(ReadAttributeColor4(row, "Tint", current), Color4(0.5f, 0.25f, 1.0f, 0.75f));
    EXPECT_EQ(ReadAttributeColor4(row, "Missing", current), current);
    EXPECT_EQ(ReadAttributeColor4(row, "Blank", current), Color4());
    EXPECT_EQ(ReadAttributeColor4(document.child("Missing"), "Tint", current), current);
    EXPECT_EQ(ReadChildColor4(row, "Shade", current), Color4(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(ReadChildColor4(row, "Missing", current), current);
    EXPECT_EQ(ReadChildColor4(row, "Empty", current), Color4());
}

} // namespace
} // namespace vek
