#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/settings/LanguageFile.h"
#include "engine/foundation/text/const_string_ref.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

class IWorkQueue;

// The key of a line lookup: any text, compared by its characters.
struct LineKey
{
    std::string_view text;

    LineKey(const char* key) : text(key) {}
    LineKey(const std::string& key) : text(key) {}
    LineKey(std::string_view key) : text(key) {}
    LineKey(const_string_ref key) : text(key.view()) {}
};

// The texts of the active language by line key, read from the language's tab-separated files in the base
// folder: "<language>.csv" and its overlays "<language>_*.csv". A load may read on the worker thread while
// the old table stays in use; the new table becomes active on the main thread, where all lookups happen.
class LocalizationHandler
{
public:
    using Completion = std::function<void(bool success)>;

    static constexpr const char* kMissingLine = "!MISSING LINE!";

    LocalizationHandler(const LocalizationHandler&) = delete;
    LocalizationHandler& operator=(const LocalizationHandler&) = delete;
    virtual ~LocalizationHandler();

    // Creates the process-wide handler; fails when one exists.
    static LocalizationHandler& Create();
    static void Destroy();
    // Null before Create and after Destroy.
    static LocalizationHandler* Instance();
    // Main thread. The handler's line of the key, or the key itself while there is no handler.
    static std::string LineOrKey(LineKey key);

    // Main thread, at start-up once the language definitions are loaded: loads "Language.Custom" when it is
    // a listed language, else the platform's preferred language (or the part before its '-') when listed,
    // else the fallback language; throws CheckReleaseError when the fallback has no file either.
    void Load(const std::string& baseFolder);

    // Main thread. Loads the language now, or its part before the first '-' when it has no file; loading the
    // active language again succeeds at once without reading. A failed load keeps the active table. The
    // completion, when given, is posted to queue with the result.
    bool LoadLanguage(const std::string& language, Completion completion = {}, IWorkQueue* queue = nullptr);
    // Main thread. The same on the worker thread: returns at once; the new table becomes active, and the
    // completion is posted, on a later tick.
    void LoadAsync(const std::string& language, Completion completion, IWorkQueue& queue);

    // Main thread. The text, or "!MISSING LINE!"; interned, so it stays valid after a language switch.
    const_string_ref GetLine(LineKey key) const;
    bool TryGetLine(LineKey key, std::string& text) const;
    bool HasLine(LineKey key) const;
    // The keys of the active table in the table's own order.
    std::vector<const_string_ref> GetLineKeys() const;

    // The setting "Language.Fallback".
    static std::string GetFallbackLanguage();
    // The language whose files filled the active table; empty before the first load.
    const std::string& GetCurrentLanguage() const { return m_currentLanguage; }
    // Whether text layout may move a line break back to the last space; false for "ja" and "zh-Hans".
    bool BreaksAtSpaces() const { return m_breaksAtSpaces; }

    // Emitted on the main thread each time a newly loaded table becomes active.
    Event<>& GetLanguageChangedEvent() { return m_languageChanged; }

private:
    LocalizationHandler() = default;

    // Any thread; touches no member but through the finishing step it posts to the main thread.
    bool Run(const std::string& language, const std::string& activeLanguage, const std::string& baseFolder,
             const Completion& completion, IWorkQueue* queue);
    // Main thread.
    void Finish(const std::string& language, LineTable&& lines, const Completion& completion,
                IWorkQueue* queue);

    Event<> m_languageChanged;
    LineTable m_lines;
    std::string m_currentLanguage;
    std::string m_baseFolder;
    bool m_breaksAtSpaces = true;
};

} // namespace vek
