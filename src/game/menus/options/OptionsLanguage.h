#pragma once

#include <memory>
#include <string>

namespace vek {

class BasicPopup;
class IWorkQueue;

// The language switch of the options menus, one per process: a load started in one menu finishes even when
// that menu is gone, since its end touches only this state and the settings store. Main thread only.
class OptionsLanguage
{
public:
    static constexpr float kWaitMinimumSeconds = 0.58f;

    // The language's toggle shows on while its file is the one the localization has loaded.
    static bool IsChosen(const std::string& file);
    // The toggle's setter: for on only, and only while no load runs, shows the wait notice and loads the
    // language on the worker; the end is posted to `queue`, the main-thread queue.
    static void Choose(const std::string& file, IWorkQueue& queue);
    // The end of a load: on success "Language.Custom" names the language now loaded; in every case the wait
    // notice closes and the options pages learn that their texts changed.
    static void OnLanguageLoaded(bool success);

    static bool IsLoadRunning();
    // Whether a load has finished since the last call; clears the flag.
    static bool TakeLanguageChanged();
    // Null while no load runs.
    static const std::shared_ptr<BasicPopup>& GetWaitPopup();
    // Back to the start-up state, dropping a running load's notice; for tests.
    static void Reset();
};

} // namespace vek
