#pragma once

namespace vek {

// The crew of the running battle. Until the mission simulators exist it only counts the requests.
class CrewSimulator
{
public:
    // Makes the crew of the battle match the campaign record.
    void SyncCrewToSave() { ++syncCount; }

    int syncCount = 0;
};

} // namespace vek
