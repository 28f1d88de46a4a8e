/*
 * Keeps the process-wide table of settings, filled from "Setting" elements of an XML definition
 * and overlaid with texts from the platform's user defaults. Setters, takers and resets meet in
 * Update, which compares, stores, marks unsaved changes and then emits events, whereas Register
 * and LoadFromUserDefaults write entries directly and emit nothing. Typed getters read through
 * Readable, which falls back on the declared default. Definitions have to be registered before
 * user defaults are loaded, because only keys already in the table are looked up there.
 */
#include "engine/foundation/settings/SettingsHandler.h"

#include "engine/foundation/definitions/XmlReaders.h"
#include "engine/foundation/files/FileInputDocument.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/settings/PlatformServices.h"
#include "engine/foundation/text/ValueParsing.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <vector>

namespace vek {
namespace {

// Guards the pointer below, not the settings themselves: reads and writes of entries take no lock.
std::mutex g_instanceMutex;
std::unique_ptr<SettingsHandler> g_instance;
// Lives outside the instance, so the count goes on rising across Destroy and Create and a number
// seen earlier does not come back with a new store.
std::atomic<uint64_t> g_revision{0};

void Revise()
{
    g_revision.fetch_add(1, std::memory_order_relaxed);
}

// Declares one "Setting" element; an unknown type declares nothing.
void RegisterDefinition(SettingsHandler& settings, const pugi::xml_node& element)
{
    const char* key = GetRequiredAttribute(element, "Key").value();
    const char* description = GetRequiredAttribute(element, "Description").value();
    const std::string type = GetRequiredAttribute(element, "Type").value();
    const char* persistence = GetRequiredAttribute(element, "Persistence").value();
    const char* visibility = GetRequiredAttribute(element, "Visibility").value();
    const char* defaultText = GetRequiredAttribute(element, "DefaultValue").value();

    Variant defaultValue;
    if (type == "int")
        defaultValue = Variant(GetRequiredAttributeInt(element, "DefaultValue"));
    else if (type == "float")
        defaultValue = Variant(GetRequiredAttributeFloat(element, "DefaultValue"));
    else if (type == "bool")
        defaultValue = Variant(ParseBool(defaultText) ? 1 : 0);
    else if (type == "string")
        defaultValue = Variant(std::string(defaultText));
    else if (type == "vec2")
        defaultValue = Variant(Variant::ValueType(ParseVector2(defaultText)));
    else if (type == "vec3")
        defaultValue = Variant(Variant::ValueType(ParseVector3(defaultText)));
    else
        return;
    settings.Register(key, description, defaultValue, SettingsHandler::ParsePersistence(persistence),
                      SettingsHandler::ParseVisibility(visibility));
}

} // namespace

SettingsHandler::SettingsHandler() : m_userDefaults(GetUserDefaults())
{
    m_entries.max_load_factor(1.0f);
}

SettingsHandler::~SettingsHandler() = default;

SettingsHandler& SettingsHandler::Create()
{
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    VEK_CHECK(!g_instance, "The settings store exists already");
    g_instance.reset(new SettingsHandler());
    Revise();
    return *g_instance;
}

void SettingsHandler::Destroy()
{
    // Declared before the lock, so it is destroyed after it: the old store's destructor runs with
    // the mutex released, and code it reaches may call Instance without deadlocking.
    std::unique_ptr<SettingsHandler> dropped;
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    dropped.swap(g_instance);
    Revise();
}

SettingsHandler* SettingsHandler::Instance()
{
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    // The lock ends with this call, so the pointer is usable only until Destroy.
    return g_instance.get();
}

uint64_t SettingsHandler::GetRevision()
{
    // Relaxed order suffices for noticing that something changed; the number does not make other
    // data written by another thread visible.
    return g_revision.load(std::memory_order_relaxed);
}

int SettingsHandler::ParsePersistence(std::string_view text)
{
    if (text == "temporary")
        return kTemporary;
    if (text == "persistent")
        return kPersistent;
    if (text == "permanent")
        return kPermanent;
    if (text == "profile")
        return kProfile;
    return kUnknownPersistence;
}

int SettingsHandler::ParseVisibility(std::string_view text)
{
    if (text == "internal")
        return kInternal;
    if (text == "public")
        return kPublic;
    return kUnknownVisibility;
}

void SettingsHandler::Register(std::string_view key, const std::string& description,
                               const Variant& defaultValue, int persistence, int visibility)
{
    // Registering an existing key replaces everything, including the current value, and drops its
    // event together with the handlers on it. Neither the key's event nor the general one is
    // emitted, and the store is not marked as unsaved.
    Entry& entry = m_entries[std::string(key)];
    entry.value = defaultValue;
    entry.defaultValue = defaultValue;
    entry.description = description;
    entry.persistence = persistence;
    entry.visibility = visibility;
    entry.changedEvent.reset();
    Revise();
}

void SettingsHandler::LoadDefinitions(const std::string& path)
{
    try {
        const Xml::FileInputDocument document(path, 0);
        // Without a "Settings" root this is a null node with no children, so the loop declares
        // nothing and no error is raised.
        const pugi::xml_node settings = document.GetDocumentNode().child("Settings");
        for (const pugi::xml_node& element : settings.children("Setting"))
            RegisterDefinition(*this, element);
    } catch (const std::exception& error) {
        // Any standard exception from reading or parsing leaves as a CheckReleaseError naming the
        // path. Settings registered before the failing element stay registered.
        ThrowCheckReleaseError(__FILE__, __LINE__, "LoadDefinitions",
                               "Could not read settings definition " + path + ", reason: " + error.what());
    }
}

bool SettingsHandler::Has(std::string_view key) const
{
    return Find(key) != nullptr;
}

const Variant* SettingsHandler::Get(std::string_view key) const
{
    const Entry* entry = Find(key);
    return entry ? &entry->value : nullptr;
}

const Variant& SettingsHandler::Readable(const Entry& entry, bool (Variant::*test)() const)
{
    // The test belongs to the type being asked for, not to the declared one. If a setting with
    // default 5 holds a text that IsInt rejects, GetInt gives 5 while Get still shows the text.
    // The default itself is not tested.
    return (entry.value.*test)() ? entry.value : entry.defaultValue;
}

bool SettingsHandler::GetBool(std::string_view key) const
{
    const Entry* entry = Find(key);
    return entry && Readable(*entry, &Variant::IsBool).AsBool();
}

int32_t SettingsHandler::GetInt(std::string_view key) const
{
    const Entry* entry = Find(key);
    return entry ? Readable(*entry, &Variant::IsInt).AsInt() : 0;
}

float SettingsHandler::GetFloat(std::string_view key) const
{
    const Entry* entry = Find(key);
    return entry ? Readable(*entry, &Variant::IsFloat).AsFloat() : 0.0f;
}

std::string SettingsHandler::GetString(std::string_view key) const
{
    const Entry* entry = Find(key);
    return entry ? Readable(*entry, &Variant::IsString).AsString() : std::string();
}

bool SettingsHandler::TakeBool(std::string_view key)
{
    // The value must be read first, since the reset overwrites it; the other takers follow the
    // same order.
    const bool value = GetBool(key);
    ResetTaken(key);
    return value;
}

float SettingsHandler::TakeFloat(std::string_view key)
{
    const float value = GetFloat(key);
    ResetTaken(key);
    return value;
}

// Returns the int the setting held before the reset, not the default.
int32_t SettingsHandler::ResetToDefault(std::string_view key)
{
    const int32_t value = GetInt(key);
    ResetTaken(key);
    return value;
}

std::string SettingsHandler::TakeString(std::string_view key)
{
    std::string value = GetString(key);
    ResetTaken(key);
    return value;
}

void SettingsHandler::ResetTaken(std::string_view key)
{
    // An unknown key gets an empty entry here, so Has reports it from then on, unlike Set, which
    // refuses such a key.
    const auto [position, inserted] = m_entries.try_emplace(std::string(key));
    Entry& entry = position->second;
    const Variant defaultValue = entry.defaultValue;
    Update(position->first, entry, defaultValue);
}

bool SettingsHandler::Set(std::string_view key, const Variant& value)
{
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
        return false;
    Update(found->first, found->second, value);
    return true;
}

bool SettingsHandler::SetFromText(std::string_view key, const std::string& text)
{
    // The text is stored unparsed, whatever type was declared; the typed getters interpret it on
    // reading.
    return Set(key, Variant(text));
}

bool SettingsHandler::ValueEquals(std::string_view key, const Variant& value) const
{
    const Entry* entry = Find(key);
    return entry && entry->value == value;
}

SettingsHandler::ChangedEvent& SettingsHandler::GetChangedEvent(std::string_view key)
{
    Entry* entry = Find(key);
    if (!entry) {
        // One event shared by all unknown keys. Update does not emit it, and handlers added to it
        // do not move to a key that is registered later.
        static ChangedEvent unknownKeys;
        return unknownKeys;
    }
    // Made on first request, so a setting nobody listens to has none and Update must expect null.
    if (!entry->changedEvent)
        entry->changedEvent = std::make_shared<ChangedEvent>();
    return *entry->changedEvent;
}

void SettingsHandler::ResetToDefaults(int mask)
{
    // Handlers may add settings, which would invalidate a walk over the map.
    std::vector<std::string> keys;
    for (const auto& [key, entry] : m_entries) {
        // Persistence is tested as bits: one shared bit selects the entry, and a persistence of 0
        // is selected by no mask.
        if ((entry.persistence & mask) != 0)
            keys.push_back(key);
    }
    for (const std::string& key : keys) {
        // Looked up afresh each time, because handlers run by the previous Update may have changed
        // the map.
        const auto found = m_entries.find(key);
        if (found != m_entries.end()) {
            const Variant defaultValue = found->second.defaultValue;
            Update(found->first, found->second, defaultValue);
        }
    }
}

void SettingsHandler::Flush()
{
    // The reset comes before the save, so the texts written are those left after it. Entries whose
    // only bits are kPermanent or kProfile keep their values.
    ResetToDefaults(~(kPermanent | kProfile));
    SaveToUserDefaults();
}

void SettingsHandler::SetUserDefaults(std::shared_ptr<IUserDefaults> userDefaults)
{
    m_userDefaults = std::move(userDefaults);
}

void SettingsHandler::LoadFromUserDefaults()
{
    if (m_userDefaults) {
        for (auto& [key, entry] : m_entries) {
            if ((entry.persistence & kKeptInUserDefaults) == 0)
                continue;
            // Goes past Update, so no handler hears of loaded values. A key the store lacks keeps
            // its present value.
            if (const auto text = m_userDefaults->GetString(key))
                entry.value = Variant(*text);
        }
    }
    Revise();
    m_dirty = false;
}

bool SettingsHandler::SaveToUserDefaults()
{
    // With nothing unsaved this succeeds even when there is no store to write to.
    if (!m_dirty)
        return true;
    if (!m_userDefaults)
        return false;
    // One change causes all kept settings to be written, not just the changed one.
    for (const auto& [key, entry] : m_entries) {
        if ((entry.persistence & kKeptInUserDefaults) != 0)
            m_userDefaults->SetString(key, entry.value.AsString());
    }
    // The mark stays set on failure, so the next call writes everything again.
    if (!m_userDefaults->Synchronize())
        return false;
    m_dirty = false;
    return true;
}

const SettingsHandler::Entry* SettingsHandler::Find(std::string_view key) const
{
    const auto found = m_entries.find(key);
    return found == m_entries.end() ? nullptr : &found->second;
}

SettingsHandler::Entry* SettingsHandler::Find(std::string_view key)
{
    const auto found = m_entries.find(key);
    return found == m_entries.end() ? nullptr : &found->second;
}

void SettingsHandler::Update(const std::string& key, Entry& entry, const Variant& value)
{
    // An equal value ends here: no new revision, no unsaved mark and no events. This also stops a
    // handler that sets the same value again from recursing endlessly.
    if (entry.value == value)
        return;
    const Variant oldValue = entry.value;
    entry.value.SetValue(value.Value());
    // Copied so that both events below report this change even if a handler sets the key again.
    // Going from 1 to 2 with a handler that then sets 3, the nested call emits (2, 3) on the
    // general event first, and this one still emits (1, 2) afterwards.
    const Variant newValue = entry.value;
    // The revision and the unsaved mark are updated before any handler runs, so a handler that
    // calls SaveToUserDefaults writes this change too.
    Revise();
    if ((entry.persistence & kKeptInUserDefaults) != 0)
        m_dirty = true;
    // Handlers may register the key again, which drops the entry's event while it is emitting.
    if (const std::shared_ptr<ChangedEvent> changedEvent = entry.changedEvent)
        changedEvent->Emit(newValue);
    m_anyChanged.Emit(key, oldValue, newValue);
}

} // namespace vek
