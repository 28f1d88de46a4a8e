/*
 * Keeps one process-wide list of required rows and reports those a stage's tables lack. Each
 * object adds its own address when constructed and removes it when destroyed; CheckStage walks the
 * list without a lock and raises a single error for the whole stage.
 */
#include "engine/foundation/definitions/RequiredDefinition.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/definitions/DefinitionTableBase.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vek {
namespace {

// Made on first use, so requirements declared by any file's static initialisation can register.
std::vector<const RequiredDefinition*>& GetRegistry()
{
    static std::vector<const RequiredDefinition*> registry;
    return registry;
}

} // namespace

RequiredDefinition::RequiredDefinition(const DefinitionTableBase& table, int stage, std::string file,
                                       std::string name)
    : m_table(table), m_stage(stage), m_file(std::move(file)), m_name(std::move(name))
{
    GetRegistry().push_back(this);
}

RequiredDefinition::~RequiredDefinition()
{
    // The constructor's call created the registry before this object was complete, so for static
    // objects the registry is destroyed later and is still usable here.
    std::erase(GetRegistry(), this);
}

bool RequiredDefinition::IsPresent() const
{
    // Abstract records are not in this list, so an abstract row of the same name does not satisfy
    // the requirement.
    const auto& records = m_table.GetDefinitions();
    return std::any_of(records.begin(), records.end(),
                       [this](const auto& record) { return record->GetName().view() == m_name; });
}

void RequiredDefinition::CheckStage(int stage)
{
    std::string missing;
    for (const RequiredDefinition* requirement : GetRegistry()) {
        if (requirement->m_stage != stage || requirement->IsPresent())
            continue;
        if (!missing.empty())
            missing += "; ";
        missing += requirement->m_file + " has no row \"" + requirement->m_name + "\"";
    }
    VEK_CHECK(missing.empty(),
              "Definition stage " + std::to_string(stage) + " lacks rows the program needs: " + missing);
}

} // namespace vek
