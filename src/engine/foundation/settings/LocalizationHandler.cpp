/*
 * Chooses a language, loads its lines from bundled CSV files and answers lookups from one table.
 * Synchronous and worker loads share Run, which reads into a separate table, and Finish then
 * installs it, announces the change and reports. A load that finds no lines therefore leaves the
 * current language in place. Worker loads capture the handler itself, so it must outlive them.
 */
#include "engine/foundation/settings/LocalizationHandler.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/files/PathUtils.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/settings/LanguageDefinition.h"
#include "engine/foundation/settings/PlatformServices.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/runtime/work/IWorkQueue.h"
#include "engine/runtime/work/WorkQueues.h"

#include <algorithm>

namespace vek {

namespace {

// Owned here: set by Create, deleted by Destroy, and null outside that span.
LocalizationHandler* g_instance = nullptr;

const_string_ref MissingLine()
{
    static const mapped_const_string_ref text("!MISSING LINE!");
    return text;
}

std::string GetStringSetting(const char* key)
{
    // Without a settings handler every setting reads as empty, which makes Load skip the custom
    // language.
    const SettingsHandler* settings = SettingsHandler::Instance();
    return settings != nullptr ? settings->GetString(key) : std::string();
}

// Before the first load no language is active, not even the empty one.
bool IsActive(const std::string& language, const std::string& activeLanguage)
{
    return !activeLanguage.empty() && language == activeLanguage;
}

// The completion is posted, not called, so the load does not run it directly. Without a completion
// no queue is needed, which is why the check comes second.
void Report(const LocalizationHandler::Completion& completion, IWorkQueue* queue, bool success)
{
    if (!completion)
        return;
    VEK_CHECK(queue != nullptr, "A language load with a completion needs a queue to post it to.");
    queue->Post([completion, success] { completion(success); });
}

// The main file first, then the overlays in byte order. Returns whether any file had a line.
bool ReadLanguageFiles(const std::string& baseFolder, const std::string& language, LineTable& lines)
{
    std::vector<std::string> paths{JoinPath(baseFolder, language) + ".csv"};
    FileHandler::FindFiles(baseFolder, (language + "_*.csv").c_str(), paths, true, FileHandler::kBundle);
    // Sorting starts after the main file to keep it first. Since the first text of a key wins, the
    // main file beats its overlays, and an earlier overlay beats a later one.
    std::sort(paths.begin() + 1, paths.end());
    bool anyRead = false;
    for (const std::string& path : paths) {
        std::vector<std::string> fileLines;
        if (FileHandler::ReadLines(path, fileLines, FileHandler::kBundle, false) == 0)
            continue;
        // Counts lines, not usable rows: a file of comments alone still makes the load succeed.
        anyRead = true;
        ReadLanguageLines(fileLines, lines);
    }
    return anyRead;
}

} // namespace

LocalizationHandler::~LocalizationHandler() = default;

LocalizationHandler& LocalizationHandler::Create()
{
    VEK_CHECK(g_instance == nullptr, "The localization handler exists already.");
    g_instance = new LocalizationHandler;
    return *g_instance;
}

void LocalizationHandler::Destroy()
{
    delete g_instance;
    // Cleared so that Instance reports no handler and Create may run again.
    g_instance = nullptr;
}

LocalizationHandler* LocalizationHandler::Instance()
{
    return g_instance;
}

std::string LocalizationHandler::LineOrKey(LineKey key)
{
    const LocalizationHandler* handler = Instance();
    // Without a handler the key itself is returned; with one, an unknown key gives the
    // missing-line text instead.
    return handler ? handler->GetLine(key).str() : std::string(key.text);
}

void LocalizationHandler::Load(const std::string& baseFolder)
{
    m_baseFolder = baseFolder;
    const auto& languages = LanguageDefinition::GetTable();

    const std::string custom = GetStringSetting("Language.Custom");
    // The saved choice must be a defined language and also load; otherwise the search goes on with
    // the platform's preference.
    if (!custom.empty() && languages.Find(custom) && LoadLanguage(custom))
        return;

    const std::string preferred = GetPreferredLanguage();
    auto definition = languages.Find(preferred);
    const size_t dash = preferred.find('-');
    // An exact row is preferred. Without one, the part before the first dash is tried, so "pt-BR"
    // can find the row "pt".
    if (!definition && dash != std::string::npos)
        definition = languages.Find(preferred.substr(0, dash));
    if (definition && LoadLanguage(definition->GetFile()))
        return;

    // The last resort is not looked up among the definitions. The load runs inside the condition,
    // and its failure throws.
    VEK_CHECK(LoadLanguage(GetFallbackLanguage()), "Default language file not present.");
}

bool LocalizationHandler::LoadLanguage(const std::string& language, Completion completion, IWorkQueue* queue)
{
    // The result is true when the language is already active or its files had lines. Off the main
    // thread, the new lines may not be installed yet on return.
    return Run(language, m_currentLanguage, m_baseFolder, completion, queue);
}

void LocalizationHandler::LoadAsync(const std::string& language, Completion completion, IWorkQueue& queue)
{
    // Nothing needs reading, so the worker is left out, but the completion still arrives through
    // the queue.
    if (IsActive(language, m_currentLanguage)) {
        Report(completion, &queue, true);
        return;
    }
    ThreadedWorkQueue* worker = GetThreadedWorkQueue();
    VEK_CHECK(worker != nullptr, "Languages cannot load before the worker thread exists.");
    // The active language and folder are copied now, so the worker does not read members that the
    // main thread may change. The queue is held by reference and must live until the completion
    // has been posted.
    worker->Post([this, language, active = m_currentLanguage, baseFolder = m_baseFolder, completion, &queue] {
        Run(language, active, baseFolder, completion, &queue);
    });
}

bool LocalizationHandler::Run(const std::string& language, const std::string& activeLanguage,
                              const std::string& baseFolder, const Completion& completion, IWorkQueue* queue)
{
    if (IsActive(language, activeLanguage)) {
        Report(completion, queue, true);
        return true;
    }
    // Shared ownership lets a posted task keep the table after Run returns without copying its
    // rows.
    auto lines = std::make_shared<LineTable>();
    if (ReadLanguageFiles(baseFolder, language, *lines)) {
        if (IsMainThread()) {
            Finish(language, std::move(*lines), completion, queue);
        } else {
            // On another thread the finished table is handed to the main-thread queue, so the
            // lines in use are not replaced in the middle of a main-thread lookup.
            PumpedWorkQueue* mainQueue = GetPumpedWorkQueue();
            VEK_CHECK(mainQueue != nullptr, "A language loaded on the worker needs the main-thread queue.");
            mainQueue->Post([this, language, lines, completion, queue] {
                Finish(language, std::move(*lines), completion, queue);
            });
        }
        return true;
    }
    const size_t dash = language.find('-');
    // Cuts at the first dash, so "zh-Hans-CN" retries as "zh". The shorter name holds no dash,
    // which limits this to one retry. If that language is already active, the retry reports
    // success without reading files.
    if (dash != std::string::npos)
        return Run(language.substr(0, dash), activeLanguage, baseFolder, completion, queue);
    // Reached only once no shorter name is left, so a failed first attempt with a dash is not
    // reported by itself.
    Report(completion, queue, false);
    return false;
}

void LocalizationHandler::Finish(const std::string& language, LineTable&& lines, const Completion& completion,
                                 IWorkQueue* queue)
{
    // All state is replaced before the signal, so listeners already read the new language; the
    // completion is posted after they have been told. After a retry, the name stored is the
    // shortened one.
    m_currentLanguage = language;
    // Japanese and Simplified Chinese do not separate words with spaces. The names are compared
    // exactly, so a load that fell back to "zh" counts as breaking at spaces.
    m_breaksAtSpaces = language != "ja" && language != "zh-Hans";
    m_lines = std::move(lines);
    m_languageChanged.Emit();
    Report(completion, queue, true);
}

const_string_ref LocalizationHandler::GetLine(LineKey key) const
{
    // The table's hash accepts plain text, so looking up an unknown key does not intern it.
    const auto it = m_lines.find(key.text);
    return it != m_lines.end() ? it->second : MissingLine();
}

bool LocalizationHandler::TryGetLine(LineKey key, std::string& text) const
{
    const auto it = m_lines.find(key.text);
    // On a miss the caller's text is left untouched, so it can hold a default beforehand.
    if (it == m_lines.end())
        return false;
    text = it->second.str();
    return true;
}

bool LocalizationHandler::HasLine(LineKey key) const
{
    // Tells a real line from the placeholder, which GetLine's result alone does not.
    return m_lines.find(key.text) != m_lines.end();
}

std::vector<const_string_ref> LocalizationHandler::GetLineKeys() const
{
    std::vector<const_string_ref> keys;
    keys.reserve(m_lines.size());
    // The order is that of the hash table, hence unspecified; callers needing a stable order must
    // sort.
    for (const auto& entry : m_lines)
        keys.push_back(entry.first);
    return keys;
}

std::string LocalizationHandler::GetFallbackLanguage()
{
    // Empty when no settings handler exists, in which case Load has no named language to end on.
    return GetStringSetting("Language.Fallback");
}

} // namespace vek
