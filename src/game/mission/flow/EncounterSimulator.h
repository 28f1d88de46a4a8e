#pragma once

namespace vek {

// Prepares encounters on the worker thread. Until the mission simulators exist it prepares none; tests
// say when one is loading.
class EncounterSimulator
{
public:
    // While a new encounter is prepared.
    bool IsLoading() const { return loading; }
    // The encounter being prepared is a bar visit.
    bool IsLoadingBar() const { return loadingBar; }

    bool loading = false;
    bool loadingBar = false;
};

} // namespace vek
