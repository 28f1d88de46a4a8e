/*
 * Checks the saved form of sequence lists: which kinds exist, that each survives a round trip, the
 * exact bytes of a record, and how loading fails. Saved writes a list to bytes and Load reads
 * bytes into a new list, creating each sequence from its stored type name. That lookup depends on
 * the kinds having been registered, which the fixture does once before its first test.
 */
#include "game/script/Sequence.h"
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/script/ScriptTypes.h"
#include "game/script/sequences/SequenceEnemyIntro.h"
#include "game/script/sequences/SequenceTurn.h"

#include "../../support/ArchiveBytes.h"
#include "../../support/ErrorOf.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vek {
namespace {

class SequenceListTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterSequenceTypes(); }

    static std::vector<SequencePtr> Load(const test::Bytes& bytes)
    {
        std::vector<SequencePtr> sequences;
        InputArchive in = test::ArchiveOver(bytes);
        LoadSequenceList(in, sequences);
        return sequences;
    }
    static test::Bytes Saved(const std::vector<SequencePtr>& sequences)
    {
        return test::WrittenBytes([&](OutputArchive& out) { SaveSequenceList(out, sequences); });
    }
};

TEST_F(SequenceListTest, TheTwentyThreeKindsAreRegisteredUnderTheirNames)
{
    const std::vector<std::string> names = SequenceTypeNames();
    EXPECT_EQ(names.size(), 23u);
    for (const std::string& name : names) {
        // The name goes through the registry and back, so a kind registered under a name other
        // than its own GetTypeName is caught.
        const SequencePtr sequence = CreateSequence(name);
        ASSERT_NE(sequence, nullptr) << name;
        EXPECT_EQ(sequence->GetTypeName(), name);
    }
}

// Every kind, with its base values set, reads back to a list that saves the same bytes.
TEST_F(SequenceListTest, EveryKindReadsBackWhatItSaved)
{
    std::vector<SequencePtr> sequences;
    for (const std::string& name : SequenceTypeNames()) {
        SequencePtr sequence = CreateSequence(name);
        // The list's current size serves as the index, so neighbours differ: the third kind gets
        // Done true, State 2 and Elapsed 0.5. Multiples of a quarter are exact, which allows
        // comparison with ==.
        sequence->Done = sequences.size() % 2 == 0;
        sequence->State = int32_t(sequences.size());
        sequence->Elapsed = 0.25f * float(sequences.size());
        sequence->Duration = 2.0f;
        // Skip and Label get values unlike their defaults, so finding the defaults after loading
        // proves that they are not stored.
        sequence->Skip = true;
        sequence->Label = "not saved";
        sequences.push_back(std::move(sequence));
    }
    const test::Bytes bytes = Saved(sequences);
    const std::vector<SequencePtr> read = Load(bytes);
    ASSERT_EQ(read.size(), sequences.size());
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(sequences[i]->GetTypeName());
        EXPECT_EQ(read[i]->GetTypeName(), sequences[i]->GetTypeName());
        EXPECT_EQ(read[i]->Done, sequences[i]->Done);
        EXPECT_EQ(read[i]->State, sequences[i]->State);
        EXPECT_EQ(read[i]->Elapsed, sequences[i]->Elapsed);
        EXPECT_EQ(read[i]->Duration, 2.0f);
        EXPECT_FALSE(read[i]->Skip);
        EXPECT_EQ(read[i]->Label, "");
    }
    // Saving again also covers the fields of the single kinds, which the loop above does not
    // compare.
    EXPECT_EQ(Saved(read), bytes);
}

// The base record, the kind's version byte, then its fields in order: "turn" is kind, actor id and step.
TEST_F(SequenceListTest, AKindsRecordFollowsTheBaseRecord)
{
    auto turn = std::make_shared<SequenceTurn>();
    turn->Done = true;
    turn->Kind = SequenceTurn::kNextActor;
    turn->ActorId = 7;
    turn->Step = -1;
    // Written out by hand: list version 0, one entry, the type name, then the base record with its
    // own version, Done, State and two float times, and last the kind's version 0 and fields. The
    // literal 3 is kNextActor, so renumbering that constant would change the saved format and fail
    // here.
    const test::Bytes expected = test::WrittenBytes([](OutputArchive& out) {
        out.WriteVarint(0);
        out.WriteVarint(1);
        out.WriteString("turn");
        out.WriteVarint(0);
        out.WriteBool(true);
        out.WriteRaw(int32_t(0));
        out.WriteRaw(0.0f);
        out.WriteRaw(0.0f);
        out.WriteVarint(0);
        out.WriteRaw(int32_t(3));
        out.WriteRaw(uint32_t(7));
        out.WriteRaw(int32_t(-1));
    });
    EXPECT_EQ(Saved({turn}), expected);

    auto intro = std::make_shared<SequenceEnemyIntro>();
    intro->ActorIds = {4, 9};
    intro->CameraPoint = fpVector2(12.5f, -3.0f);
    intro->CameraMode = 4;
    intro->CameraSpeed = 900.0f;
    const std::vector<SequencePtr> list = Load(Saved({intro}));
    // A cast to a reference throws on a wrong type, so a record read back as another kind fails
    // the test. The reference points into list, which has to stay alive while it is used.
    const auto& read = dynamic_cast<const SequenceEnemyIntro&>(*list.at(0));
    EXPECT_EQ(read.ActorIds, (std::vector<uint32_t>{4, 9}));
    EXPECT_EQ(read.CameraPoint, fpVector2(12.5f, -3.0f));
    EXPECT_EQ(read.CameraMode, 4);
    EXPECT_EQ(read.CameraSpeed, 900.0f);
}

TEST_F(SequenceListTest, FaultsLeaveTheListAsItWas)
{
    const test::Bytes unknownKind = test::WrittenBytes([](OutputArchive& out) {
        out.WriteVarint(0);
        out.WriteVarint(1);
        out.WriteString("no_such_kind");
        // What a record would need at least.
        for (int i = 0; i < 16; ++i)
            out.WriteByte(0);
    });
    const test::Bytes turn = Saved({std::make_shared<SequenceTurn>()});
    test::Bytes newerKind = turn;
    // The kind's version byte follows the list header, the name and the base record.
    newerKind[2 + 5 + 14] = 1;
    // Version 1 with a count of 0, so the version alone has to cause the refusal.
    const test::Bytes newerList = {1, 0};
    // One byte short, which cuts into Step, the last field; everything before it reads normally.
    const test::Bytes cut = test::Bytes(turn.begin(), turn.end() - 1);
    for (const auto& [bytes, message] :
         {std::pair{unknownKind, "Invalid Sequence type."}, std::pair{newerKind, "Invalid version"},
          std::pair{newerList, "Invalid version"}, std::pair{cut, "Unexpected end of stream"}}) {
        SCOPED_TRACE(message);
        // The list starts with an entry of its own, so a load that cleared it or added to it
        // before failing would show.
        std::vector<SequencePtr> sequences = {std::make_shared<Sequence>("wait")};
        InputArchive in = test::ArchiveOver(bytes);
        EXPECT_EQ(test::ErrorOf([&] { LoadSequenceList(in, sequences); }), message);
        ASSERT_EQ(sequences.size(), 1u);
        EXPECT_EQ(sequences[0]->GetTypeName(), "wait");
    }
    EXPECT_EQ(CreateSequence("no_such_kind"), nullptr);
}

} // namespace
} // namespace vek
