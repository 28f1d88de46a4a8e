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
class SequenceFields;

// One presentation step of the world's sequence queue. The record is the base record (a version byte 0, the
// done flag, the state, the elapsed time and the duration), then the kind's own: a version byte 0 and its
// fields in order. The label and the skip flag are not saved. A kind without fields of its own is a plain
// Sequence of its name.
class Sequence
{
public:
    explicit Sequence(std::string typeName) : m_typeName(std::move(typeName)) {}
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    virtual ~Sequence() = default;

    // "conversation" for a conversation step.
    const std::string& GetTypeName() const { return m_typeName; }

    void Save(OutputArchive& out) const;
    // Throws InputArchive::CorruptData; the sequence is not to be used after a throw.
    void Load(InputArchive& in);

    bool Done = false;
    // Set by whoever skips the step; its owner finishes it at once.
    bool Skip = false;
    // What queued it, for the debug views.
    std::string Label;
    int32_t State = 0;
    // Seconds.
    float Elapsed = 0.0f;
    float Duration = 0.0f;

protected:
    // The kind's own fields, in record order.
    virtual void VisitFields(SequenceFields&) {}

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
