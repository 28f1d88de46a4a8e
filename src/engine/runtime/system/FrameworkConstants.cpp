/*
 * Holds the table of pointer-gesture tuning and hands out its "default" row. Parse fills a row
 * from its child elements, and GetFrameworkConstants looks the row up by name on each call and
 * checks that it was loaded.
 */
#include "engine/runtime/system/FrameworkConstants.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/definitions/RequiredDefinition.h"
#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

// Written only by the loader while stage 0 loads.
DefinitionTable<FrameworkConstants> g_table("FrameworkConstants", "Settings", "Name",
                                            "Definitions/framework_constants.xml", 0);
// The pointer recognition reads this row every frame.
const RequiredDefinition g_defaultRow(g_table, 0, "Definitions/framework_constants.xml", "default");

} // namespace

DefinitionTable<FrameworkConstants>& FrameworkConstants::GetTable()
{
    return g_table;
}

void FrameworkConstants::Parse(const pugi::xml_node& row)
{
    // Each member's present value is passed as the fallback, so a row without MouseSlideDistance
    // keeps 20.
    m_mouseTapMaximumDistance = ReadChildInt(row, "MouseTapMaximumDistance", m_mouseTapMaximumDistance);
    m_mouseSlideDistance = ReadChildInt(row, "MouseSlideDistance", m_mouseSlideDistance);
    m_tapTimeLimit = ReadChildFloat(row, "TapTimeLimit", m_tapTimeLimit);
    m_doubleTapTimeLimit = ReadChildFloat(row, "DoubleTapTimeLimit", m_doubleTapTimeLimit);
}

const FrameworkConstants& GetFrameworkConstants()
{
    // This pointer does not own the row, so the returned reference holds only while the table
    // keeps it.
    const FrameworkConstants* row = g_table.Find("default").get();
    VEK_CHECK(row != nullptr, "Definitions/framework_constants.xml has no \"default\" row");
    return *row;
}

} // namespace vek
