/*
 * Turns character data into XML text by building a pugixml tree in memory and saving it to a
 * string at the end. DumpCharacter appends the bones, shapes, hit boxes, emitters and clips under
 * one root, and small setters write the attributes. An attribute is skipped when its value equals
 * a default, and for bone track keys that default is the bone's rest pose. Links kept as indices
 * in the data come out as names. Numbers go through the texts of KbzText, so that reading them
 * back gives the same floats.
 */
#include "KbzCompiler.h"
#include "KbzText.h"

#include "engine/graphics/sprites/XmlValueReader.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <sstream>

namespace assetgen {
namespace {

using namespace vek;

void Set(pugi::xml_node node, const char* name, const std::string& value)
{
    node.append_attribute(name) = value.c_str();
}

void SetFloat(pugi::xml_node node, const char* name, float value, float defaultValue)
{
    // -0 and 0 compare equal, so the sign bits are compared too; otherwise a -0 over a default of
    // 0 would be left out and read back as 0.
    if (value != defaultValue || std::signbit(value) != std::signbit(defaultValue))
        Set(node, name, FloatText(value));
}

void SetFloats(pugi::xml_node node, const char* name, std::initializer_list<float> values, const char* separator)
{
    std::string text;
    for (const float value : values)
        text += (text.empty() ? "" : separator) + FloatText(value);
    Set(node, name, text);
}

// The attributes that differ from the defaults.
void SetPose(pugi::xml_node node, const CharacterPose& pose, const CharacterPose& defaults)
{
    SetFloat(node, "X", pose.x, defaults.x);
    SetFloat(node, "Y", pose.y, defaults.y);
    // Rotation is held in radians but written in degrees, so it can't go through SetFloat; the
    // test for leaving it out is the same.
    if (pose.rotation != defaults.rotation || std::signbit(pose.rotation) != std::signbit(defaults.rotation))
        Set(node, "Rotation", DegreesText(pose.rotation));
    SetFloat(node, "ScaleX", pose.scaleX, defaults.scaleX);
    SetFloat(node, "ScaleY", pose.scaleY, defaults.scaleY);
}

// Writes the lowest byte first: 0x80FF0010 gives "#1000FF80".
std::string ColorText(uint32_t packed)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", packed & 0xFFu, (packed >> 8) & 0xFFu,
                  (packed >> 16) & 0xFFu, packed >> 24);
    return text;
}

void SetEmitterTransform(pugi::xml_node node, const std::array<float, 12>& m)
{
    // Undoes EmitterMatrix: the first row is scaleX times (cos, sin), so its angle is the rotation
    // and its length the scale. Lengths are not negative, so a mirrored matrix, say m[4] = -3 with
    // no rotation, gives scaleY 3, fails the comparison below and is written in full.
    CharacterPose pose{m[9], m[10], std::atan2(m[1], m[0]), std::hypot(m[0], m[1]), std::hypot(m[3], m[4])};
    // The placement only when it compiles back to the very same floats.
    CharacterPose compiled = pose;
    // The rotation takes the same trip through degree text as the written attribute, because that
    // step may not give back the same radians.
    compiled.rotation = DegreesToRadians(XmlValueReader::ToFloat(DegreesText(pose.rotation)).value_or(0.0f));
    if (EmitterMatrix(compiled) == m) {
        SetPose(node, pose, CharacterPose());
        return;
    }
    std::string text;
    for (const float value : m)
        text += (text.empty() ? "" : " ") + FloatText(value);
    Set(node, "Matrix", text);
}

// An index out of range gives "?" instead of reading past the end. The result is a reference,
// either into the vector or to the static, so a name from the vector is valid no longer than its
// item.
template <typename Item> const std::string& NameOf(const std::vector<Item>& items, size_t index)
{
    static const std::string kUnknown = "?";
    return index < items.size() ? items[index].name : kUnknown;
}

void DumpClip(pugi::xml_node root, const RigidCharacterData& data, const CharacterClip& clip)
{
    pugi::xml_node node = root.append_child("Clip");
    Set(node, "Name", clip.name);
    Set(node, "Duration", FloatText(clip.duration));
    for (const CharacterTrack<BoneKey>& track : clip.boneTracks) {
        pugi::xml_node trackNode = node.append_child("BoneTrack");
        Set(trackNode, "Bone", NameOf(data.bones, track.target));
        // Key poses are written against the bone's rest pose: with a rest X of 10, a key at 10 has
        // no X, while a key at 0 gets X="0".
        const CharacterPose rest = track.target < data.bones.size() ? data.bones[track.target].rest : CharacterPose();
        for (const BoneKey& key : track.keys) {
            pugi::xml_node keyNode = trackNode.append_child("Key");
            Set(keyNode, "Time", FloatText(key.time));
            if (key.interp == kCharacterKeyStep)
                Set(keyNode, "Interp", "step");
            SetPose(keyNode, key.pose, rest);
        }
    }
    // Shape and emitter tracks differ just in the element, the attribute and the list the target
    // indexes, so one lambda writes both. A key with neither Visible nor DrawOrder is visible with
    // draw order -1.
    const auto visibility = [&](const char* element, const char* attribute, const auto& items,
                                const std::vector<CharacterTrack<VisibilityKey>>& tracks) {
        for (const CharacterTrack<VisibilityKey>& track : tracks) {
            pugi::xml_node trackNode = node.append_child(element);
            Set(trackNode, attribute, NameOf(items, track.target));
            for (const VisibilityKey& key : track.keys) {
                pugi::xml_node keyNode = trackNode.append_child("Key");
                Set(keyNode, "Time", FloatText(key.time));
                if (!key.visible)
                    Set(keyNode, "Visible", "false");
                if (key.drawOrder != -1)
                    Set(keyNode, "DrawOrder", std::to_string(key.drawOrder));
            }
        }
    };
    visibility("ShapeTrack", "Shape", data.shapes, clip.shapeTracks);
    visibility("EmitterTrack", "Emitter", data.emitters, clip.emitterTracks);
    for (const ClipMarker& marker : clip.markers) {
        pugi::xml_node markerNode = node.append_child("Marker");
        Set(markerNode, "Time", FloatText(marker.time));
        Set(markerNode, "Name", marker.name);
    }
}

} // namespace

std::string DumpCharacter(const RigidCharacterData& data)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Character");
    Set(root, "Version", "1");
    const std::array<float, 4>& b = data.designBounds;
    if (b != std::array<float, 4>{})
        SetFloats(root, "Bounds", {b[0], b[1], b[2], b[3]}, ",");
    for (const CharacterBone& bone : data.bones) {
        pugi::xml_node node = root.append_child("Bone");
        Set(node, "Name", bone.name);
        // A negative parent marks a bone without one. The test must come before the cast to
        // size_t, which would turn -1 into a huge index.
        if (bone.parent >= 0)
            Set(node, "Parent", NameOf(data.bones, static_cast<size_t>(bone.parent)));
        SetPose(node, bone.rest, CharacterPose());
    }
    for (const CharacterShape& shape : data.shapes) {
        pugi::xml_node node = root.append_child("Shape");
        Set(node, "Name", shape.name);
        Set(node, "Bone", NameOf(data.bones, shape.bone));
        if (!shape.texture.empty())
            Set(node, "Texture", shape.texture);
        if (shape.source != fpRect())
            SetFloats(node, "Src", {shape.source.x, shape.source.y, shape.source.width, shape.source.height}, ",");
        SetPose(node, shape.placement, CharacterPose());
        if (shape.size != fpVector2())
            SetFloats(node, "Size", {shape.size.x, shape.size.y}, ",");
        if (shape.pivot != fpVector2())
            SetFloats(node, "Pivot", {shape.pivot.x, shape.pivot.y}, ",");
        if (shape.hitBox >= 0)
            Set(node, "HitBox", NameOf(data.hitBoxes, static_cast<size_t>(shape.hitBox)));
        if (shape.drawOrder != -1)
            Set(node, "DrawOrder", std::to_string(shape.drawOrder));
        if (shape.color != 0xFFFFFFFFu)
            Set(node, "Color", ColorText(shape.color));
        if (shape.flags & CharacterShape::kHiddenAtRest)
            Set(node, "Hidden", "true");
    }
    for (const CharacterHitBox& box : data.hitBoxes) {
        pugi::xml_node node = root.append_child("HitBox");
        Set(node, "Name", box.name);
        // The bone field also carries the kAlwaysActive bit, so the index is taken through
        // BoneIndex and the flag is tested on the raw field.
        Set(node, "Bone", NameOf(data.bones, box.BoneIndex()));
        if (box.bone & CharacterHitBox::kAlwaysActive)
            Set(node, "AlwaysActive", "true");
        std::string points;
        for (const fpVector2& p : box.points)
            points += (points.empty() ? "" : " ") + FloatText(p.x) + "," + FloatText(p.y);
        Set(node, "Points", points);
    }
    for (const CharacterEmitterPoint& point : data.emitters) {
        pugi::xml_node node = root.append_child("Emitter");
        Set(node, "Name", point.name);
        Set(node, "Bone", NameOf(data.bones, point.bone));
        SetEmitterTransform(node, point.transform);
        for (const auto& [key, value] : point.properties) {
            pugi::xml_node property = node.append_child("Property");
            Set(property, "Key", key);
            Set(property, "Value", value);
        }
    }
    for (const CharacterClip& clip : data.clips)
        DumpClip(root, data, clip);
    std::ostringstream out;
    document.save(out, "  ", pugi::format_indent | pugi::format_no_declaration);
    return out.str();
}

} // namespace assetgen
