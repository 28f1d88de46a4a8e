/*
 * Writes sequences to a save and reads them back, and keeps the registry that turns a kind's name
 * into an object. SaveSequenceList puts the type name before each record; LoadSequenceList reads
 * the name, has CreateSequence make an empty object and lets it load itself. Save and Load handle
 * the base fields, then hand VisitFields a writer or a reader, so one field list serves both
 * directions. No field is tagged in the stream, so both sides have to agree on order and size.
 */
#include "game/script/Sequence.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/script/SequenceFields.h"

#include <map>

namespace vek {
namespace {

constexpr uint32_t kSequenceVersion = 0;
constexpr uint32_t kKindVersion = 0;
constexpr uint32_t kSequenceListVersion = 0;
// A type name, the base record and the kind's version at least.
constexpr size_t kMinSequenceBytes = 1 + 14 + 1;

// Built on the first call, so it is ready however early a registration comes. The transparent
// std::less<> lets CreateSequence search by string_view without making a string.
std::map<std::string, SequenceMaker, std::less<>>& Makers()
{
    static std::map<std::string, SequenceMaker, std::less<>> makers;
    return makers;
}

class FieldWriter final : public SequenceFields
{
public:
    explicit FieldWriter(OutputArchive& out) : m_out(out) {}

    void Field(bool& value) override { m_out.WriteBool(value); }
    void Field(int32_t& value) override { m_out.WriteRaw(value); }
    void Field(uint32_t& value) override { m_out.WriteRaw(value); }
    void Field(float& value) override { m_out.WriteRaw(value); }
    void Field(std::string& value) override { m_out.WriteString(value); }
    void Field(const_string_ref& value) override { m_out.WriteCString(value); }
    void Field(fpVector2& value) override { m_out.WriteRaw(value); }
    void Field(iVector2& value) override { m_out.WriteRaw(value); }
    void Field(fpRect& value) override { m_out.WriteRaw(value); }
    void Field(std::vector<uint32_t>& value) override { m_out.WritePodVector(value); }

private:
    OutputArchive& m_out;
};

// Each overload has to consume just what its FieldWriter twin wrote; a difference in size would
// shift every value read after it.
class FieldReader final : public SequenceFields
{
public:
    explicit FieldReader(InputArchive& in) : m_in(in) {}

    void Field(bool& value) override { value = m_in.ReadBool(); }
    void Field(int32_t& value) override { value = m_in.ReadInt32(); }
    void Field(uint32_t& value) override { value = m_in.ReadUInt32(); }
    void Field(float& value) override { value = m_in.ReadFloat(); }
    void Field(std::string& value) override { value = m_in.ReadString(); }
    void Field(const_string_ref& value) override { value = m_in.ReadInternedString(); }
    void Field(fpVector2& value) override { m_in.ReadRaw64(value); }
    void Field(iVector2& value) override { m_in.ReadRaw64(value); }
    void Field(fpRect& value) override { m_in.ReadRaw128(value); }
    void Field(std::vector<uint32_t>& value) override { m_in.ReadPodVector(value); }

private:
    InputArchive& m_in;
};

} // namespace

void Sequence::Save(OutputArchive& out) const
{
    out.WriteVarint(kSequenceVersion);
    out.WriteBool(Done);
    out.WriteRaw(State);
    out.WriteRaw(Elapsed);
    out.WriteRaw(Duration);
    out.WriteVarint(kKindVersion);
    FieldWriter writer(out);
    // The writer only reads the fields it is handed.
    const_cast<Sequence&>(*this).VisitFields(writer);
}

void Sequence::Load(InputArchive& in)
{
    in.ReadVersion(kSequenceVersion);
    Done = in.ReadBool();
    State = in.ReadInt32();
    Elapsed = in.ReadFloat();
    Duration = in.ReadFloat();
    in.ReadVersion(kKindVersion);
    FieldReader reader(in);
    VisitFields(reader);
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
        // The name goes ahead of the record because the loader needs it to choose the class that
        // reads the rest.
        o.WriteString(sequence->GetTypeName());
        sequence->Save(o);
    });
}

void LoadSequenceList(InputArchive& in, std::vector<SequencePtr>& sequences)
{
    in.ReadVersion(kSequenceListVersion);
    // The smallest entry is 16 bytes: 1 for the name, 14 for the base record (version 1, done flag
    // 1, state, elapsed and duration 4 each) and 1 for the kind's version.
    const size_t count = in.ReadCount(kMinSequenceBytes);
    // Filled aside and moved over at the end, so a throw midway leaves the caller's list as it
    // was.
    std::vector<SequencePtr> read;
    read.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        SequencePtr sequence = CreateSequence(in.ReadString());
        // An unknown kind cannot be skipped, as its record carries no length, so the whole load
        // stops here.
        InputArchive::Check(sequence != nullptr, "Invalid Sequence type.");
        sequence->Load(in);
        read.push_back(std::move(sequence));
    }
    sequences = std::move(read);
}

} // namespace vek
