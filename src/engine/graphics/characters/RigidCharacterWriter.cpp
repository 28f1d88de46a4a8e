/*
 * Serialises a character into a byte vector, filling one ChunkWriter per section and closing it
 * with AppendChunk, which puts tag and payload length in front. Payloads are built apart from the
 * file because their length has to be known before their first byte goes in. Fields carry no names
 * or padding, so the order of the calls is the format, and a reader has to take them in that
 * order.
 */
#include "engine/graphics/characters/RigidCharacterWriter.h"

#include <cstring>
#include <string>

namespace vek {
namespace {

class ChunkWriter
{
public:
    void U8(uint8_t value) { bytes.push_back(value); }
    void U16(uint16_t value)
    {
        // Shifts rather than a memory copy fix the byte order on any machine: 0x1234 goes out as
        // 34 12.
        U8(static_cast<uint8_t>(value));
        U8(static_cast<uint8_t>(value >> 8));
    }
    void U32(uint32_t value)
    {
        U16(static_cast<uint16_t>(value));
        U16(static_cast<uint16_t>(value >> 16));
    }
    void I16(int16_t value) { U16(static_cast<uint16_t>(value)); }
    void F32(float value)
    {
        // The bit pattern is copied, not the value converted, so 1.0f becomes 0x3F800000.
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        U32(bits);
    }
    void Str(const std::string& text)
    {
        // The length counts bytes and no terminator follows: "arm" is 03 00 61 72 6D.
        U16(static_cast<uint16_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    void Pose(const CharacterPose& pose)
    {
        F32(pose.x);
        F32(pose.y);
        F32(pose.rotation);
        F32(pose.scaleX);
        F32(pose.scaleY);
    }

    std::vector<uint8_t> bytes;
};

// The stored length leaves out the eight header bytes, so a reader standing behind the header can
// skip the chunk by it. The tag must point at four characters or more.
void AppendChunk(std::vector<uint8_t>& file, const char* tag, const ChunkWriter& chunk)
{
    ChunkWriter header;
    header.bytes.assign(tag, tag + 4);
    header.U32(static_cast<uint32_t>(chunk.bytes.size()));
    file.insert(file.end(), header.bytes.begin(), header.bytes.end());
    file.insert(file.end(), chunk.bytes.begin(), chunk.bytes.end());
}

// Gives the three kinds of track the same framing: track count, then per track its target, key
// count and keys. writeKey adds what follows a key's time and has to write into this same w, which
// the callers' lambdas capture by reference.
template <typename Key, typename WriteKey>
void WriteTracks(ChunkWriter& w, const std::vector<CharacterTrack<Key>>& tracks, WriteKey writeKey)
{
    w.U16(static_cast<uint16_t>(tracks.size()));
    for (const CharacterTrack<Key>& track : tracks) {
        w.U16(track.target);
        w.U16(static_cast<uint16_t>(track.keys.size()));
        for (const Key& key : track.keys) {
            w.F32(key.time);
            writeKey(key);
        }
    }
}

} // namespace

std::vector<uint8_t> WriteRigidCharacter(const RigidCharacterData& data)
{
    std::vector<uint8_t> file{'K', 'B', 'Z', 'C', 1, 0, 0, 0};
    ChunkWriter info;
    // The chunks from BONE to EMIT hold bare records without a count, so their record counts are
    // found here.
    for (const size_t count :
         {data.bones.size(), data.shapes.size(), data.hitBoxes.size(), data.emitters.size(), data.clips.size()})
        info.U16(static_cast<uint16_t>(count));
    for (const float value : data.designBounds)
        info.F32(value);
    AppendChunk(file, "INFO", info);

    ChunkWriter bones;
    for (const CharacterBone& bone : data.bones) {
        bones.Str(bone.name);
        bones.I16(bone.parent);
        bones.Pose(bone.rest);
    }
    AppendChunk(file, "BONE", bones);

    ChunkWriter shapes;
    for (const CharacterShape& shape : data.shapes) {
        shapes.Str(shape.name);
        shapes.U16(shape.bone);
        shapes.Str(shape.texture);
        for (const float value : {shape.source.x, shape.source.y, shape.source.width, shape.source.height})
            shapes.F32(value);
        shapes.Pose(shape.placement);
        for (const float value : {shape.size.x, shape.size.y, shape.pivot.x, shape.pivot.y})
            shapes.F32(value);
        shapes.I16(shape.hitBox);
        shapes.I16(shape.drawOrder);
        shapes.U32(shape.color);
        shapes.U8(shape.flags);
    }
    AppendChunk(file, "SHAP", shapes);

    ChunkWriter boxes;
    for (const CharacterHitBox& box : data.hitBoxes) {
        boxes.Str(box.name);
        boxes.U16(box.bone);
        boxes.U8(static_cast<uint8_t>(box.points.size()));
        for (const fpVector2& point : box.points) {
            boxes.F32(point.x);
            boxes.F32(point.y);
        }
    }
    AppendChunk(file, "HITB", boxes);

    ChunkWriter emitters;
    for (const CharacterEmitterPoint& point : data.emitters) {
        emitters.Str(point.name);
        emitters.U16(point.bone);
        for (const float value : point.transform)
            emitters.F32(value);
        emitters.U8(static_cast<uint8_t>(point.properties.size()));
        for (const auto& [key, value] : point.properties) {
            emitters.Str(key);
            emitters.Str(value);
        }
    }
    AppendChunk(file, "EMIT", emitters);

    // Each clip gets a fresh writer and so a chunk of its own; without clips the file ends after
    // EMIT.
    for (const CharacterClip& clip : data.clips) {
        ChunkWriter w;
        w.Str(clip.name);
        w.F32(clip.duration);
        WriteTracks(w, clip.boneTracks, [&](const BoneKey& key) {
            w.U8(key.interp);
            w.Pose(key.pose);
        });
        WriteTracks(w, clip.shapeTracks, [&](const VisibilityKey& key) {
            w.U8(key.visible ? 1 : 0);
            w.I16(key.drawOrder);
        });
        // Emitter keys are stored without the draw order that shape keys carry, though both use
        // VisibilityKey.
        WriteTracks(w, clip.emitterTracks, [&](const VisibilityKey& key) { w.U8(key.visible ? 1 : 0); });
        w.U16(static_cast<uint16_t>(clip.markers.size()));
        for (const ClipMarker& marker : clip.markers) {
            w.F32(marker.time);
            w.Str(marker.name);
        }
        AppendChunk(file, "CLIP", w);
    }
    return file;
}

} // namespace vek
