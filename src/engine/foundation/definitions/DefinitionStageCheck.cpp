#include "engine/foundation/definitions/DefinitionStageCheck.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vek {
namespace {

// Made on first use, so checks declared by any file's static initialisation can register.
std::vector<const DefinitionStageCheck*>& GetRegistry()
{
    static std::vector<const DefinitionStageCheck*> registry;
    return registry;
}

} // namespace

DefinitionStageCheck::DefinitionStageCheck(int stage, std::function<void()> check)
    : m_stage(stage), m_check(std::move(check))
{
    GetRegistry().push_back(this);
}

DefinitionStageCheck::~DefinitionStageCheck()
{
    std::erase(GetRegistry(), this);
}

void DefinitionStageCheck::RunStage(int stage)
{
    for (const DefinitionStageCheck* check : GetRegistry())
        if (check->m_stage == stage)
            check->m_check();
}

} // namespace vek
