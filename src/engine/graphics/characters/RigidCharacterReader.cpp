/*
 * Parses the bytes of a character into RigidCharacterData, or throws at the first problem found,
 * with an offset in the file. ReadRigidCharacter checks an 8-byte header, then walks the chunks: a
 * 4-byte tag, a 32-bit payload size and the payload. INFO comes first; its counts size the lists
 * and bound the indexes, so a chunk can refer to a list that is read later. BONE comes second and
 * the others in any order. The lists are compared with INFO at the end.
 */
#include "engine/graphics/characters/RigidCharacterReader.h"

#include "engine/foundation/containers/ByteBuffer.h"
#include "engine/graphics/characters/RigidCharacterLoadError.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace vek {
namespace {

using Limits = RigidCharacterLimits;

// One chunk's payload, read from its own bounded view.
class ChunkReader
{
public:
    // The shared_ptr with an empty owner makes a view that owns nothing, so the bytes must outlive
    // the reader. So must the label, which is held by reference.
    ChunkReader(const uint8_t* data, size_t size, size_t fileOffset, std::string tag, const std::string& label)
        : in(std::shared_ptr<const void>(std::shared_ptr<void>(), data), size), m_base(fileOffset),
          m_tag(std::move(tag)), m_label(label)
    {
    }

    // Counts from the start of the file: 4 bytes into a payload that starts at 16 gives 20.
    size_t Offset() const { return m_base + in.Position(); }
    [[noreturn]] void Fail(const std::string& problem, size_t at) const
    {
        throw RigidCharacterLoadError(m_label + "@" + std::to_string(at) + ": " + problem);
    }
    // Called after a group of reads, so it relies on the buffer keeping its error set. It has to
    // come before a value just read is used as a count or index.
    void CheckTruncated() const
    {
        if (in.HasError())
            Fail("chunk '" + m_tag + "' truncated", Offset());
    }
    void CheckConsumed() const
    {
        if (in.Remaining() != 0)
            Fail("chunk '" + m_tag + "' has " + std::to_string(in.Remaining()) + " trailing bytes", Offset());
    }
    std::string String(const char* what, size_t maxBytes)
    {
        const size_t at = Offset();
        std::string text = in.ReadString16();
        CheckTruncated();
        if (text.size() > maxBytes)
            Fail(std::string(what) + " of " + std::to_string(text.size()) + " bytes exceeds limit " +
                     std::to_string(maxBytes),
                 at);
        return text;
    }
    // The limit itself is allowed: 96 shapes pass, 97 fail. Callers check before they resize,
    // which bounds the memory a file can ask for.
    size_t Count(const std::string& what, size_t value, size_t limit, size_t at) const
    {
        if (value > limit)
            Fail(what + " " + std::to_string(value) + " exceeds limit " + std::to_string(limit), at);
        return value;
    }
    size_t Count16(const std::string& what, size_t limit)
    {
        const size_t at = Offset();
        const uint16_t value = in.ReadUInt16();
        CheckTruncated();
        return Count(what, value, limit, at);
    }
    // Leaves the truncation check to the caller, who makes it after the last field.
    CharacterPose Pose()
    {
        CharacterPose pose;
        pose.x = in.ReadFloat();
        pose.y = in.ReadFloat();
        pose.rotation = in.ReadFloat();
        pose.scaleX = in.ReadFloat();
        pose.scaleY = in.ReadFloat();
        return pose;
    }

    ByteBuffer in;

private:
    size_t m_base;
    std::string m_tag;
    const std::string& m_label;
};

// For shapes, hit boxes, emitter points and clips, a count of 0 lets the chunk be left out.
struct Info
{
    size_t bones = 0;
    size_t shapes = 0;
    size_t hitBoxes = 0;
    size_t emitters = 0;
    size_t clips = 0;
};

// Unlike in Count, the bound is excluded: with 3 bones, index 2 passes and 3 fails.
void CheckIndex(ChunkReader& r, const std::string& owner, const char* what, size_t index, size_t count, size_t at)
{
    if (index >= count)
        r.Fail(owner + ": " + what + " " + std::to_string(index) + " out of range", at);
}

Info ReadInfo(ChunkReader& r, RigidCharacterData& out)
{
    Info info;
    info.bones = r.Count16("bone count", Limits::kMaxBones);
    info.shapes = r.Count16("shape count", Limits::kMaxShapes);
    info.hitBoxes = r.Count16("hit box count", Limits::kMaxHitBoxes);
    info.emitters = r.Count16("emitter point count", Limits::kMaxEmitters);
    info.clips = r.Count16("clip count", Limits::kMaxClips);
    for (float& value : out.designBounds)
        value = r.in.ReadFloat();
    r.CheckTruncated();
    return info;
}

void ReadBones(ChunkReader& r, const Info& info, RigidCharacterData& out)
{
    out.bones.resize(info.bones);
    for (size_t i = 0; i < info.bones; ++i) {
        const size_t at = r.Offset();
        CharacterBone& bone = out.bones[i];
        bone.name = r.String("bone name", Limits::kMaxNameBytes);
        bone.parent = r.in.ReadInt16();
        bone.rest = r.Pose();
        r.CheckTruncated();
        // Parents come before their children, which rules out cycles: bone 2 may name 0, 1 or -1,
        // bone 0 only -1. The cast keeps the comparison signed; against a size_t, -1 would become
        // a huge value and roots would fail.
        if (bone.parent < -1 || bone.parent >= static_cast<int32_t>(i))
            r.Fail("bone " + std::to_string(i) + " '" + bone.name + "': parent " + std::to_string(bone.parent) +
                       " is not before it",
                   at);
    }
}

void ReadShapes(ChunkReader& r, const Info& info, RigidCharacterData& out)
{
    out.shapes.resize(info.shapes);
    for (CharacterShape& shape : out.shapes) {
        const size_t at = r.Offset();
        shape.name = r.String("shape name", Limits::kMaxNameBytes);
        shape.bone = r.in.ReadUInt16();
        shape.texture = r.String("texture name", Limits::kMaxNameBytes);
        // Braces evaluate their items from left to right, so the reads follow the file's order;
        // function arguments in parentheses have no such guarantee.
        shape.source = {r.in.ReadFloat(), r.in.ReadFloat(), r.in.ReadFloat(), r.in.ReadFloat()};
        shape.placement = r.Pose();
        shape.size = {r.in.ReadFloat(), r.in.ReadFloat()};
        shape.pivot = {r.in.ReadFloat(), r.in.ReadFloat()};
        shape.hitBox = r.in.ReadInt16();
        shape.drawOrder = r.in.ReadInt16();
        shape.color = r.in.ReadUInt32();
        shape.flags = r.in.ReadUInt8();
        r.CheckTruncated();
        const std::string owner = "shape '" + shape.name + "'";
        CheckIndex(r, owner, "bone", shape.bone, info.bones, at);
        // -1 means no hit box. Other negative values become large through the cast, -2 being
        // 65534, and fail the range check.
        if (shape.hitBox != -1)
            CheckIndex(r, owner, "hit box", static_cast<uint16_t>(shape.hitBox), info.hitBoxes, at);
        if (shape.drawOrder < -1)
            r.Fail(owner + ": draw order " + std::to_string(shape.drawOrder) + " below -1", at);
    }
}

// Twice the signed area of the triangle o, a, b; the sign tells which way the path turns at a.
// (0,0), (1,0), (1,1) gives 1 * 1 - 0 * 1 = 1.
float Cross(const fpVector2& o, const fpVector2& a, const fpVector2& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex with non-zero area, either winding.
bool IsConvex(const std::vector<fpVector2>& points)
{
    // Sign of the previous turn, 0 before the first. A square gives four equal signs; a dent flips
    // one and is rejected.
    int32_t sign = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const float turn = Cross(points[i], points[(i + 1) % points.size()], points[(i + 2) % points.size()]);
        // A zero turn means three points on one line or a repeated neighbour. NaN and infinite
        // coordinates end here too.
        if (!std::isfinite(turn) || turn == 0.0f)
            return false;
        const int32_t s = turn > 0.0f ? 1 : -1;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
    }
    return true;
}

void ReadHitBoxes(ChunkReader& r, const Info& info, RigidCharacterData& out)
{
    out.hitBoxes.resize(info.hitBoxes);
    for (CharacterHitBox& box : out.hitBoxes) {
        const size_t at = r.Offset();
        box.name = r.String("hit box name", Limits::kMaxNameBytes);
        box.bone = r.in.ReadUInt16();
        const size_t n = r.in.ReadUInt8();
        r.CheckTruncated();
        const std::string owner = "hit box '" + box.name + "'";
        // BoneIndex drops bit 15 for the range check, so 0x8002 is tested as bone 2, while
        // box.bone keeps the flag.
        CheckIndex(r, owner, "bone", box.BoneIndex(), info.bones, at);
        // Must precede IsConvex, which returns true for an empty list.
        if (n < Limits::kMinHitBoxPoints || n > Limits::kMaxHitBoxPoints)
            r.Fail(owner + ": " + std::to_string(n) + " points (3 to 8 allowed)", at);
        box.points.resize(n);
        for (fpVector2& point : box.points)
            point = {r.in.ReadFloat(), r.in.ReadFloat()};
        r.CheckTruncated();
        if (!IsConvex(box.points))
            r.Fail(owner + " is not convex", at);
    }
}

void ReadEmitters(ChunkReader& r, const Info& info, RigidCharacterData& out)
{
    out.emitters.resize(info.emitters);
    for (CharacterEmitterPoint& point : out.emitters) {
        const size_t at = r.Offset();
        point.name = r.String("emitter point name", Limits::kMaxNameBytes);
        point.bone = r.in.ReadUInt16();
        for (float& value : point.transform)
            value = r.in.ReadFloat();
        const size_t countAt = r.Offset();
        const size_t count = r.in.ReadUInt8();
        r.CheckTruncated();
        CheckIndex(r, "emitter point '" + point.name + "'", "bone", point.bone, info.bones, at);
        r.Count("property count", count, Limits::kMaxProperties, countAt);
        point.properties.resize(count);
        for (auto& [key, value] : point.properties) {
            key = r.String("property key", Limits::kMaxNameBytes);
            value = r.String("property value", Limits::kMaxValueBytes);
        }
    }
}

// Shared by the three kinds of track; readKey reads what follows the time. targets is both the
// largest track count and the bound for a track's target. names serves only the error text.
template <typename Key, typename ReadKey>
void ReadTracks(ChunkReader& r, const std::string& clip, const char* kind, size_t targets,
                const std::vector<std::string>& names, size_t& keysInFile,
                std::vector<CharacterTrack<Key>>& tracks, ReadKey readKey)
{
    tracks.resize(r.Count16(clip + " " + kind + " track count", targets));
    for (CharacterTrack<Key>& track : tracks) {
        const size_t at = r.Offset();
        track.target = r.in.ReadUInt16();
        r.CheckTruncated();
        CheckIndex(r, clip, kind, track.target, targets, at);
        const size_t keysAt = r.Offset();
        const size_t count = r.Count16(clip + " key count", Limits::kMaxKeysPerTrack);
        // Runs on across all tracks and clips: 64 tracks of 4096 keys reach the limit of 262144
        // exactly, and one more key fails before its list is allocated.
        keysInFile += count;
        r.Count("keys in file", keysInFile, Limits::kMaxKeysPerFile, keysAt);
        track.keys.resize(count);
        for (size_t k = 0; k < count; ++k) {
            const size_t keyAt = r.Offset();
            Key& key = track.keys[k];
            key.time = r.in.ReadFloat();
            readKey(key, keyAt);
            r.CheckTruncated();
            // Equal times pass: 0, 0.5, 0.5 is accepted, 0.5, 0.4 is not. NaN needs the isfinite
            // test, because comparing with it gives false.
            if (!std::isfinite(key.time) || (k > 0 && key.time < track.keys[k - 1].time))
                r.Fail(clip + ": key times not ascending for " + kind + " '" +
                           (track.target < names.size() ? names[track.target] : std::to_string(track.target)) + "'",
                       keyAt);
        }
    }
}

template <typename Item> std::vector<std::string> NamesOf(const std::vector<Item>& items)
{
    std::vector<std::string> names;
    for (const Item& item : items)
        names.push_back(item.name);
    return names;
}

// Shapes and emitter points may come after the clips, so targets are checked against the INFO counts.
void ReadClip(ChunkReader& r, const Info& info, RigidCharacterData& data, size_t& keysInFile)
{
    CharacterClip& clip = data.clips.emplace_back();
    clip.name = r.String("clip name", Limits::kMaxNameBytes);
    const size_t durationAt = r.Offset();
    clip.duration = r.in.ReadFloat();
    r.CheckTruncated();
    const std::string owner = "clip '" + clip.name + "'";
    // The negated comparison also catches NaN.
    if (!(clip.duration > 0.0f) || !std::isfinite(clip.duration))
        r.Fail(owner + ": duration must be > 0", durationAt);
    ReadTracks(r, owner, "bone", info.bones, NamesOf(data.bones), keysInFile, clip.boneTracks,
               [&](BoneKey& key, size_t at) {
                   key.interp = r.in.ReadUInt8();
                   key.pose = r.Pose();
                   // Runs before ReadTracks checks for truncation; without the HasError test, a
                   // cut-off key could be reported as a bad interp.
                   if (!r.in.HasError() && key.interp > kCharacterKeyLinear)
                       r.Fail(owner + ": bad interp " + std::to_string(key.interp), at);
               });
    // The name list is empty while SHAP is still to come; an error then shows the shape's number
    // instead.
    ReadTracks(r, owner, "shape", info.shapes, NamesOf(data.shapes), keysInFile, clip.shapeTracks,
               [&](VisibilityKey& key, size_t) {
                   key.visible = r.in.ReadUInt8() != 0;
                   key.drawOrder = r.in.ReadInt16();
               });
    // Emitter keys store no draw order, so drawOrder keeps its -1.
    ReadTracks(r, owner, "emitter", info.emitters, NamesOf(data.emitters), keysInFile,
               clip.emitterTracks, [&](VisibilityKey& key, size_t) { key.visible = r.in.ReadUInt8() != 0; });
    clip.markers.resize(r.Count16(owner + " marker count", Limits::kMaxMarkers));
    for (ClipMarker& marker : clip.markers) {
        marker.time = r.in.ReadFloat();
        marker.name = r.String("marker name", Limits::kMaxNameBytes);
    }
}

// Catches chunks that never came: 3 shapes in INFO and no SHAP gives "INFO says 3 shapes, file has
// 0".
void CheckCount(ChunkReader& r, const char* what, size_t said, size_t found, size_t at)
{
    if (said != found)
        r.Fail("INFO says " + std::to_string(said) + " " + what + ", file has " + std::to_string(found), at);
}

} // namespace

RigidCharacterData ReadRigidCharacter(const uint8_t* data, size_t size, const std::string& label)
{
    ChunkReader file(data, size, 0, "header", label);
    if (size > Limits::kMaxFileSize)
        file.Fail("file size " + std::to_string(size) + " exceeds limit " + std::to_string(Limits::kMaxFileSize),
                  0);
    uint8_t magic[4] = {};
    if (!file.in.TryRead(magic, 4) || std::memcmp(magic, "KBZC", 4) != 0)
        file.Fail("bad magic", 0);
    const uint16_t version = file.in.ReadUInt16();
    const uint16_t flags = file.in.ReadUInt16();
    file.CheckTruncated();
    if (version != 1)
        file.Fail("unsupported version " + std::to_string(version), 4);
    if (flags != 0)
        file.Fail("unsupported flags " + std::to_string(flags), 6);

    RigidCharacterData out;
    Info info;
    size_t keysInFile = 0;
    bool seen[3] = {}; // SHAP, HITB, EMIT
    size_t chunks = 0;
    // The step also runs on continue, so skipped chunks are counted. INFO at 8 has its payload at
    // 16; five counts and four floats take 26 bytes, so BONE starts at 42.
    for (size_t index = 0; file.in.Remaining() > 0; ++index, chunks = index) {
        const size_t at = file.Offset();
        char tagBytes[4] = {};
        file.in.TryRead(tagBytes, 4);
        const uint32_t payload = file.in.ReadUInt32();
        if (file.in.HasError())
            file.Fail("chunk header truncated", at);
        const std::string tag(tagBytes, 4);
        // Has to hold before the view is made and before SkipUnchecked, or both could pass the end
        // of the file. The view is made first, while the position is still at the payload.
        if (payload > file.in.Remaining())
            file.Fail("chunk '" + tag + "' size " + std::to_string(payload) + " exceeds the " +
                          std::to_string(file.in.Remaining()) + " bytes left",
                      at);
        ChunkReader r(data + file.in.Position(), payload, file.Offset(), tag, label);
        file.in.SkipUnchecked(payload);
        // Fails for a first chunk that is not INFO and also for a later INFO. With the same test
        // for BONE, neither can repeat, so they need no slot in seen.
        if ((index == 0) != (tag == "INFO"))
            r.Fail("INFO missing or not first", at);
        if ((index == 1) != (tag == "BONE"))
            r.Fail("BONE missing or not second", at);
        // A second chunk would overwrite the first one's list. CLIP does not use this, as each
        // clip has its own chunk.
        const auto once = [&](int slot) {
            if (seen[slot])
                r.Fail("duplicate chunk '" + tag + "'", at);
            seen[slot] = true;
        };
        if (tag == "INFO")
            info = ReadInfo(r, out);
        else if (tag == "BONE")
            ReadBones(r, info, out);
        else if (tag == "SHAP")
            once(0), ReadShapes(r, info, out);
        else if (tag == "HITB")
            once(1), ReadHitBoxes(r, info, out);
        else if (tag == "EMIT")
            once(2), ReadEmitters(r, info, out);
        else if (tag == "CLIP") {
            // Tested before ReadClip adds an entry, so with a count of 0 the first CLIP already
            // fails.
            if (out.clips.size() == info.clips)
                r.Fail("INFO says " + std::to_string(info.clips) + " clips, file has more", at);
            ReadClip(r, info, out, keysInFile);
        } else
            continue;
        // A known chunk must be read to its last byte. Unknown tags miss this through continue,
        // since their payload is skipped unread.
        r.CheckConsumed();
    }
    const size_t end = file.Offset();
    // The counts below cannot replace this: with 0 bones in INFO, a missing BONE chunk would still
    // match.
    if (chunks < 2)
        file.Fail(chunks == 0 ? "INFO missing or not first" : "BONE missing or not second", end);
    CheckCount(file, "bones", info.bones, out.bones.size(), end);
    CheckCount(file, "shapes", info.shapes, out.shapes.size(), end);
    CheckCount(file, "hit boxes", info.hitBoxes, out.hitBoxes.size(), end);
    CheckCount(file, "emitter points", info.emitters, out.emitters.size(), end);
    CheckCount(file, "clips", info.clips, out.clips.size(), end);
    return out;
}

} // namespace vek
