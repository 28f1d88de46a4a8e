#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

class InputArchive;
class OutputArchive;

// One presentation step of the world's sequence queue. Each kind adds its own fields and extends the
// record; the base record is a version byte 0, the done flag, the state, the elapsed time and the duration.
class Sequence
{
public:
    explicit Sequence(std::string typeName) : m_typeName(std::move(typeName)) {}
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    virtual ~Sequence() = default;

    // "conversation" for a conversation step.
    const std::string& GetTypeName() const { return m_typeName; }

    virtual void Save(OutputArchive& out) const;
    // Throws InputArchive::CorruptData.
    virtual void Load(InputArchive& in);

    bool Done = false;
    int32_t State = 0;
    float Elapsed = 0.0f;
    float Duration = 0.0f;

private:
    std::string m_typeName;
};

using SequencePtr = std::shared_ptr<Sequence>;
// Makes an empty sequence of one kind.
using SequenceMaker = std::function<SequencePtr()>;

// Process-wide, before any sequence list is read; a later registration of a name replaces the earlier.
void RegisterSequenceType(const std::string& typeName, SequenceMaker maker);
// Null for a name never registered.
SequencePtr CreateSequence(std::string_view typeName);

// A version byte 0, the count, then per sequence its type name and its own record.
void SaveSequenceList(OutputArchive& out, const std::vector<SequencePtr>& sequences);
// Throws InputArchive::CorruptData ("Invalid version", "Invalid Sequence type." and the records' own);
// `sequences` changes only when the whole list reads.
void LoadSequenceList(InputArchive& in, std::vector<SequencePtr>& sequences);

} // namespace vek
