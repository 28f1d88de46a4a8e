#pragma once

#include <functional>

namespace vek {

// A check across definition kinds that can only run once a later stage has loaded, such as a name in a
// front-end row that must match a row of the in-game stage. Declare one as a static object beside the kind
// that holds the names; the check throws CheckReleaseError naming the row and the missing name.
class DefinitionStageCheck
{
public:
    DefinitionStageCheck(int stage, std::function<void()> check);
    ~DefinitionStageCheck();
    DefinitionStageCheck(const DefinitionStageCheck&) = delete;
    DefinitionStageCheck& operator=(const DefinitionStageCheck&) = delete;

    // Runs every check declared for the stage, in declaration order; the first failure propagates.
    static void RunStage(int stage);

private:
    int m_stage;
    std::function<void()> m_check;
};

} // namespace vek
