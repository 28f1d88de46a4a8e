/*
 * Pins the saved form of a ScriptSystem to one zero byte: that byte loads without error, a 1 is
 * refused as a version, and an empty stream ends too early.
 */
#include "game/script/ScriptSystem.h"

#include "../../support/ArchiveBytes.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(ScriptSystem, RecordIsItsVersionByte)
{
    const ScriptSystem system;
    const test::Bytes bytes = test::WrittenBytes([&](OutputArchive& out) { system.Save(out); });
    EXPECT_EQ(bytes, test::Bytes{0});
    ScriptSystem read;
    EXPECT_EQ(test::LoadError(bytes, read), "(no error)");
    EXPECT_EQ(test::LoadError(test::Bytes{1}, read), "Invalid version");
    EXPECT_EQ(test::LoadError(test::Bytes{}, read), "Unexpected end of stream");
}

} // namespace
} // namespace vek
