#pragma once

#include <string>

namespace vek {

class DefinitionTableBase;

// A definition row that code looks up by name and cannot run without, such as the "default" row of a
// constants table. Declare one as a static object beside the code that needs the row; CheckStage runs
// right after the stage has loaded, so a missing row fails the start-up with its name instead of a null
// record later. Declarations and checks happen before or outside any stage load.
class RequiredDefinition
{
public:
    // `file` names the table's file in the message only.
    RequiredDefinition(const DefinitionTableBase& table, int stage, std::string file, std::string name);
    ~RequiredDefinition();
    RequiredDefinition(const RequiredDefinition&) = delete;
    RequiredDefinition& operator=(const RequiredDefinition&) = delete;

    // Throws CheckReleaseError naming every required row of the stage that no concrete record holds.
    static void CheckStage(int stage);

private:
    bool IsPresent() const;

    const DefinitionTableBase& m_table;
    int m_stage;
    std::string m_file;
    std::string m_name;
};

} // namespace vek
