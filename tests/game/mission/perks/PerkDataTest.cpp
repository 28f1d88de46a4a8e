/*
 * Checks that perks are created as the right class for their definition and that their state
 * survives saving and loading. The sample definitions and the perk types are set up once for the
 * whole suite, and PerkData::Create then makes perks by name. ReadBack writes a perk, loads the
 * bytes into a second one made from the same definition name, and returns that one for the caller
 * to compare.
 */
#include "game/mission/perks/PerkData.h"
#include "game/definitions/actors/PerkDefinition.h"
#include "game/mission/perks/PerkDataChargebeam.h"
#include "game/mission/perks/PerkDataLeader.h"
#include "game/mission/perks/PerkDataPassive.h"

#include "../../../support/ArchiveBytes.h"
#include "../../../support/ErrorOf.h"
#include "../../../support/SampleEntityKinds.h"

#include <gtest/gtest.h>

#include <memory>

namespace vek {
namespace {

class PerkDataTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite; the tests share the loaded definitions and
    // registered types.
    static void SetUpTestSuite()
    {
        test::LoadSampleEntityKinds();
        PerkData::RegisterTypes();
    }

    static std::shared_ptr<PerkData> ReadBack(const PerkData& perk)
    {
        const test::Bytes bytes = test::WrittenBytes([&](OutputArchive& out) { perk.Save(out); });
        // The object is made from the definition's name first and then filled by Load, so the
        // class does not have to be read from the record.
        std::shared_ptr<PerkData> read = PerkData::Create(perk.Definition->GetName().view());
        InputArchive in = test::ArchiveOver(bytes);
        read->Load(in);
        // Saving the loaded perk must give the same bytes, which also covers written state that
        // the caller does not compare.
        EXPECT_EQ(test::WrittenBytes([&](OutputArchive& out) { read->Save(out); }), bytes);
        return read;
    }
};

// Each perk of the sample content is made by the kind of its class; a perk whose definition is missing is
// none.
TEST_F(PerkDataTest, PerksAreMadeByTheKindOfTheirClass)
{
    const auto isPassive = [](const PerkData* perk) {
        return dynamic_cast<const PerkDataPassive*>(perk) != nullptr;
    };
    // Two different perks share the passive class, while the three below each have their own.
    EXPECT_TRUE(isPassive(PerkData::Create("steady_aim").get()));
    EXPECT_TRUE(isPassive(PerkData::Create("hot_shots").get()));
    EXPECT_NE(dynamic_cast<const PerkDataChargebeam*>(PerkData::Create("chargebeam").get()), nullptr);
    EXPECT_NE(dynamic_cast<const PerkDataFlanker*>(PerkData::Create("flanker").get()), nullptr);
    EXPECT_NE(dynamic_cast<const PerkDataLeader*>(PerkData::Create("leader").get()), nullptr);
    // An unknown name gives a null pointer, so a caller has to check the result before using it.
    EXPECT_EQ(PerkData::Create("no_such_perk"), nullptr);
}

TEST_F(PerkDataTest, EachKindKeepsItsStateInItsRecord)
{
    auto charge = std::dynamic_pointer_cast<PerkDataChargebeam>(PerkData::Create("chargebeam"));
    charge->Charges = 3;
    EXPECT_EQ(std::dynamic_pointer_cast<PerkDataChargebeam>(ReadBack(*charge))->Charges, 3);
    auto leader = std::dynamic_pointer_cast<PerkDataLeader>(PerkData::Create("leader"));
    leader->Members = {4, 8};
    EXPECT_EQ(std::dynamic_pointer_cast<PerkDataLeader>(ReadBack(*leader))->Members,
              (std::vector<uint32_t>{4, 8}));
    // No field is compared for this kind; the check is the byte comparison inside ReadBack.
    ReadBack(*PerkData::Create("flanker"));

    const std::shared_ptr<PerkData> passive = PerkData::Create("steady_aim");
    // A record of the single byte 1 is turned down by its version, and Load reports that as an
    // error instead of reading on.
    InputArchive newer = test::ArchiveOver({1});
    EXPECT_EQ(test::ErrorOf([&] { passive->Load(newer); }), "Invalid version");
}

} // namespace
} // namespace vek
