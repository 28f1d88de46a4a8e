#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vek {

// The contents of a ".kbz" file, field for field. Angles in radians.
struct CharacterPose
{
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;

    friend bool operator==(const CharacterPose&, const CharacterPose&) = default;
};

struct CharacterBone
{
    std::string name;
    int16_t parent = -1;
    CharacterPose rest;

    friend bool operator==(const CharacterBone&, const CharacterBone&) = default;
};

struct CharacterShape
{
    static constexpr uint8_t kHiddenAtRest = 1;

    std::string name;
    uint16_t bone = 0;
    std::string texture;
    // Texels in the texture's region; width 0 = the whole region.
    fpRect source;
    CharacterPose placement;
    // 0 = the source size.
    fpVector2 size;
    fpVector2 pivot;
    int16_t hitBox = -1;
    // -1 = the shape's own index.
    int16_t drawOrder = -1;
    // Packed RGBA, red low, not premultiplied.
    uint32_t color = 0xFFFFFFFFu;
    uint8_t flags = 0;

    friend bool operator==(const CharacterShape&, const CharacterShape&) = default;
};

struct CharacterHitBox
{
    static constexpr uint16_t kAlwaysActive = 0x8000;

    std::string name;
    // Bit 15: tested even when no visible shape refers to the box.
    uint16_t bone = 0;
    std::vector<fpVector2> points;

    uint16_t BoneIndex() const { return bone & 0x7FFF; }
    friend bool operator==(const CharacterHitBox&, const CharacterHitBox&) = default;
};

struct CharacterEmitterPoint
{
    std::string name;
    uint16_t bone = 0;
    // m00 m01 m02 m10 m11 m12 m20 m21 m22 tx ty tz.
    std::array<float, 12> transform{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::vector<std::pair<std::string, std::string>> properties;

    friend bool operator==(const CharacterEmitterPoint&, const CharacterEmitterPoint&) = default;
};

enum CharacterKeyInterp : uint8_t
{
    kCharacterKeyStep = 0,
    kCharacterKeyLinear = 1,
};

struct BoneKey
{
    float time = 0.0f;
    uint8_t interp = kCharacterKeyLinear;
    CharacterPose pose;

    friend bool operator==(const BoneKey&, const BoneKey&) = default;
};

struct VisibilityKey
{
    float time = 0.0f;
    bool visible = true;
    // Shape keys only; -1 keeps the rest draw order.
    int16_t drawOrder = -1;

    friend bool operator==(const VisibilityKey&, const VisibilityKey&) = default;
};

template <typename Key> struct CharacterTrack
{
    uint16_t target = 0;
    std::vector<Key> keys;

    friend bool operator==(const CharacterTrack&, const CharacterTrack&) = default;
};

struct ClipMarker
{
    float time = 0.0f;
    std::string name;

    friend bool operator==(const ClipMarker&, const ClipMarker&) = default;
};

struct CharacterClip
{
    std::string name;
    float duration = 1.0f;
    std::vector<CharacterTrack<BoneKey>> boneTracks;
    std::vector<CharacterTrack<VisibilityKey>> shapeTracks;
    std::vector<CharacterTrack<VisibilityKey>> emitterTracks;
    std::vector<ClipMarker> markers;

    friend bool operator==(const CharacterClip&, const CharacterClip&) = default;
};

struct RigidCharacterData
{
    // x, y, w, h, for tools.
    std::array<float, 4> designBounds{};
    std::vector<CharacterBone> bones;
    std::vector<CharacterShape> shapes;
    std::vector<CharacterHitBox> hitBoxes;
    std::vector<CharacterEmitterPoint> emitters;
    std::vector<CharacterClip> clips;

    friend bool operator==(const RigidCharacterData&, const RigidCharacterData&) = default;
};

struct RigidCharacterLimits
{
    static constexpr size_t kMaxFileSize = 8u << 20;
    static constexpr size_t kMaxBones = 255;
    static constexpr size_t kMaxShapes = 96;
    static constexpr size_t kMaxHitBoxes = 64;
    static constexpr size_t kMaxEmitters = 32;
    // Shapes and emitter points share the hidden mask.
    static constexpr size_t kMaskBits = 128;
    static constexpr size_t kMaxClips = 256;
    static constexpr size_t kMaxKeysPerTrack = 4096;
    static constexpr size_t kMaxKeysPerFile = 262144;
    static constexpr size_t kMaxMarkers = 256;
    static constexpr size_t kMaxProperties = 32;
    static constexpr size_t kMaxNameBytes = 255;
    static constexpr size_t kMaxValueBytes = 1023;
    static constexpr size_t kMinHitBoxPoints = 3;
    static constexpr size_t kMaxHitBoxPoints = 8;
};

} // namespace vek
