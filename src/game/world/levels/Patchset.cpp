/*
 * Writes and reads the save records of layers, with each decal's record nested inside its layer's.
 * The fields carry no names, so Save and Load must go through them in the same order and widths.
 * Each Load fills a fresh object and assigns it at the end, so a read that throws partway leaves
 * the target as it was.
 */
#include "game/world/levels/Patchset.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

namespace vek {
namespace {

// Shared by both records: raising it for one changes what the other writes and expects too.
constexpr uint32_t kRecordVersion = 0;
// Every fixed field of a decal with its two names empty.
constexpr size_t kMinimumDecalBytes = 44;

} // namespace

void Patchset::Decal::Save(OutputArchive& out) const
{
    out.WriteVarint(kRecordVersion);
    out.WriteByte(static_cast<uint8_t>(kind));
    out.WriteRaw(serialId);
    out.WriteCString(assetName);
    out.WriteRaw(position);
    out.WriteRaw(scale);
    out.WriteRaw(origin);
    out.WriteRaw(rotation);
    out.WriteRaw(color);
    out.WriteCString(animationName);
    out.WriteRaw(timeScale);
}

void Patchset::Decal::Load(InputArchive& in)
{
    in.ReadVersion(kRecordVersion);
    Decal read;
    const uint8_t kindByte = in.ReadByte();
    in.ReadRaw32(read.serialId);
    read.assetName = in.ReadInternedString();
    in.ReadRaw64(read.position);
    in.ReadRaw64(read.scale);
    in.ReadRaw64(read.origin);
    in.ReadRaw32(read.rotation);
    in.ReadRaw32(read.color);
    read.animationName = in.ReadInternedString();
    in.ReadRaw32(read.timeScale);
    // The byte is checked before the cast, so a decal never holds a kind outside the two enum
    // values.
    InputArchive::Check(kindByte < 2, "Invalid decal type");
    read.kind = static_cast<KindType>(kindByte);
    *this = read;
}

// Mappings, entities, tiles and deck are not written; Load leaves them empty, even if the target
// held some.
void Patchset::Layer::Save(OutputArchive& out) const
{
    out.WriteVarint(kRecordVersion);
    out.WriteString(name);
    out.WriteString(tilesetName);
    out.WriteRaw(depth);
    out.WriteRaw(size);
    out.WriteRaw(tileSize);
    out.WriteRaw(tileOffset);
    out.WriteVector(decals, [](OutputArchive& archive, const Decal& decal) { decal.Save(archive); });
    out.WriteRaw(portal);
}

void Patchset::Layer::Load(InputArchive& in)
{
    in.ReadVersion(kRecordVersion);
    Layer read;
    read.name = in.ReadString();
    read.tilesetName = in.ReadString();
    in.ReadRaw32(read.depth);
    in.ReadRaw64(read.size);
    in.ReadRaw64(read.tileSize);
    in.ReadRaw64(read.tileOffset);
    // The minimum is 1 byte each for version, kind and the two empty names, four 4-byte fields and
    // three 8-byte vectors: 4 + 16 + 24 = 44.
    read.decals.resize(in.ReadCount(kMinimumDecalBytes));
    for (Decal& decal : read.decals)
        decal.Load(in);
    in.ReadRaw64(read.portal);
    *this = std::move(read);
}

} // namespace vek
