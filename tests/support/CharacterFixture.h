#pragma once

#include "engine/graphics/characters/RigidCharacterData.h"
#include "engine/graphics/characters/RigidCharacterDefinition.h"
#include "engine/graphics/textures/Texture.h"

#include <memory>
#include <numbers>

namespace vek::test {

// A three-bone chain Root -> Arm -> Hand (Arm turned a quarter turn), a shape on each of Root and Hand
// (the Hand's hidden at rest), a hit box, an emitter point, and the clips "Wave" (1 s: Arm's x 0 -> 10,
// a marker at 0.5, Hand shown from 0.5) and "Lift" (2 s: Root's y 0 -> -20).
inline RigidCharacterData ChainCharacter()
{
    RigidCharacterData data;
    data.designBounds = {-10, -20, 40, 30};
    data.bones = {{"Root", -1, {10, 0, 0, 1, 1}},
                  {"Arm", 0, {5, 0, std::numbers::pi_v<float> / 2, 1, 1}},
                  {"Hand", 1, {3, 0, 0, 2, 2}}};
    CharacterShape body;
    body.name = "Body";
    body.texture = "body";
    body.size = {8, 4};
    body.pivot = {4, 2};
    body.hitBox = 0;
    body.color = 0x80FFFFFFu;
    CharacterShape hand = body;
    hand.name = "Palm";
    hand.bone = 2;
    hand.hitBox = -1;
    hand.drawOrder = 0;
    hand.flags = CharacterShape::kHiddenAtRest;
    data.shapes = {body, hand};
    data.hitBoxes = {{"Torso", 0, {{-4, -2}, {4, -2}, {4, 2}, {-4, 2}}}};
    data.emitters = {{"pack", 1, {1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 0, 0}, {{"Particle", "jetpack_idle"}}}};
    CharacterClip wave;
    wave.name = "Wave";
    wave.duration = 1.0f;
    wave.boneTracks = {{1, {{0.0f, kCharacterKeyLinear, {0, 0, 0, 1, 1}}, {1.0f, kCharacterKeyLinear, {10, 0, 0, 1, 1}}}}};
    wave.shapeTracks = {{1, {{0.0f, false, -1}, {0.5f, true, -1}}}};
    wave.markers = {{0.5f, "step"}};
    CharacterClip lift;
    lift.name = "Lift";
    lift.duration = 2.0f;
    lift.boneTracks = {{0, {{0.0f, kCharacterKeyLinear, {10, 0, 0, 1, 1}}, {2.0f, kCharacterKeyLinear, {10, -20, 0, 1, 1}}}}};
    data.clips = {wave, lift};
    return data;
}

// The chain's definition with a 16 x 16 texture on every shape.
inline std::shared_ptr<RigidCharacterDefinition> ChainDefinition(RigidCharacterData data = ChainCharacter())
{
    auto definition = std::make_shared<RigidCharacterDefinition>();
    definition->SetData(std::move(data), "chain.kbz");
    return definition;
}

inline Texture SquareTexture()
{
    Texture texture;
    texture.physical = std::make_shared<PhysicalTexture>("", 16, 16);
    texture.region = {0, 0, 16, 16};
    return texture;
}

} // namespace vek::test
