#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/script/Sequence.h"

#include "../../support/ArchiveBytes.h"
#include "../../support/ErrorOf.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vek {
namespace {

// A kind whose record adds one byte to the base record.
class CountingSequence : public Sequence
{
public:
    CountingSequence() : Sequence("counting") {}

    void Save(OutputArchive& out) const override
    {
        Sequence::Save(out);
        out.WriteByte(count);
    }
    void Load(InputArchive& in) override
    {
        Sequence::Load(in);
        count = in.ReadByte();
    }

    uint8_t count = 0;
};

class SequenceListTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        RegisterSequenceType("counting", [] { return std::make_shared<CountingSequence>(); });
    }

    static std::vector<SequencePtr> Load(const test::Bytes& bytes)
    {
        std::vector<SequencePtr> sequences;
        InputArchive in = test::ArchiveOver(bytes);
        LoadSequenceList(in, sequences);
        return sequences;
    }
};

TEST_F(SequenceListTest, EachKindReadsItsOwnRecord)
{
    auto first = std::make_shared<CountingSequence>();
    first->Done = true;
    first->State = 2;
    first->Elapsed = 0.25f;
    first->Duration = 1.5f;
    first->count = 9;
    const test::Bytes bytes = test::WrittenBytes([&](OutputArchive& out) {
        SaveSequenceList(out, {first, std::make_shared<CountingSequence>()});
    });
    const auto read = Load(bytes);
    ASSERT_EQ(read.size(), 2u);
    const auto& again = dynamic_cast<const CountingSequence&>(*read[0]);
    EXPECT_EQ(again.GetTypeName(), "counting");
    EXPECT_TRUE(again.Done);
    EXPECT_EQ(again.State, 2);
    EXPECT_EQ(again.Elapsed, 0.25f);
    EXPECT_EQ(again.Duration, 1.5f);
    EXPECT_EQ(again.count, 9);
    EXPECT_FALSE(read[1]->Done);
}

TEST_F(SequenceListTest, FaultsLeaveTheListAsItWas)
{
    const test::Bytes unknownKind = test::WrittenBytes([](OutputArchive& out) {
        out.WriteVarint(0);
        out.WriteVarint(1);
        out.WriteString("no_such_kind");
    });
    const test::Bytes newer = {1, 0};
    for (const auto& [bytes, message] : {std::pair{unknownKind, "Invalid Sequence type."},
                                         std::pair{newer, "Invalid version"}}) {
        SCOPED_TRACE(message);
        std::vector<SequencePtr> sequences = {std::make_shared<CountingSequence>()};
        InputArchive in = test::ArchiveOver(bytes);
        EXPECT_EQ(test::ErrorOf([&] { LoadSequenceList(in, sequences); }), message);
        EXPECT_EQ(sequences.size(), 1u);
    }
    EXPECT_EQ(CreateSequence("no_such_kind"), nullptr);
}

} // namespace
} // namespace vek
