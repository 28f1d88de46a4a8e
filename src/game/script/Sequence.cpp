#include "game/script/Sequence.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

#include <map>

namespace vek {
namespace {

constexpr uint32_t kSequenceVersion = 0;
constexpr uint32_t kSequenceListVersion = 0;

std::map<std::string, SequenceMaker, std::less<>>& Makers()
{
    static std::map<std::string, SequenceMaker, std::less<>> makers;
    return makers;
}

} // namespace

void Sequence::Save(OutputArchive& out) const
{
    out.WriteVarint(kSequenceVersion);
    out.WriteBool(Done);
    out.WriteRaw(State);
    out.WriteRaw(Elapsed);
    out.WriteRaw(Duration);
}

void Sequence::Load(InputArchive& in)
{
    in.ReadVersion(kSequenceVersion);
    Done = in.ReadBool();
    State = in.ReadInt32();
    Elapsed = in.ReadFloat();
    Duration = in.ReadFloat();
}

void RegisterSequenceType(const std::string& typeName, SequenceMaker maker)
{
    Makers()[typeName] = std::move(maker);
}

SequencePtr CreateSequence(std::string_view typeName)
{
    const auto found = Makers().find(typeName);
    return found == Makers().end() ? nullptr : found->second();
}

void SaveSequenceList(OutputArchive& out, const std::vector<SequencePtr>& sequences)
{
    out.WriteVarint(kSequenceListVersion);
    out.WriteVector(sequences, [](OutputArchive& o, const SequencePtr& sequence) {
        o.WriteString(sequence->GetTypeName());
        sequence->Save(o);
    });
}

void LoadSequenceList(InputArchive& in, std::vector<SequencePtr>& sequences)
{
    in.ReadVersion(kSequenceListVersion);
    // A type name and a version byte at least.
    const size_t count = in.ReadCount(2);
    std::vector<SequencePtr> read;
    read.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        SequencePtr sequence = CreateSequence(in.ReadString());
        InputArchive::Check(sequence != nullptr, "Invalid Sequence type.");
        sequence->Load(in);
        read.push_back(std::move(sequence));
    }
    sequences = std::move(read);
}

} // namespace vek
