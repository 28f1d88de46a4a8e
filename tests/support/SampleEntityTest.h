#pragma once

#include "engine/foundation/archive/OutputArchive.h"
#include "engine/foundation/math/Random.h"

#include "ArchiveBytes.h"
#include "SampleEntityKinds.h"

#include <gtest/gtest.h>

namespace vek::test {

// Entities made from the sample definitions, with the global generator seeded for each case.
class SampleEntityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoadSampleEntityKinds();
        Random::InitGlobal(7);
    }
    void TearDown() override { Random::ShutdownGlobal(); }

    // The entity's own record.
    template <class T> static Bytes Saved(const T& entity)
    {
        return WrittenBytes([&](OutputArchive& out) { entity.Save(out); });
    }
};

} // namespace vek::test
