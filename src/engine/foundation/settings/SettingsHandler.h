#pragma once

#include "engine/foundation/archive/Variant.h"
#include "engine/foundation/containers/Event.h"
#include "engine/foundation/settings/IUserDefaults.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vek {

// The process-wide store of named settings ("Game.DirectAim"): a current and a default value per key,
// declared in code or in XML files, observed through change events, persistent ones kept in the platform's
// user defaults. Keys are case-sensitive; unknown keys are never an error.
//
// Threads: main thread. The store has no lock; events call their handlers on the thread that changes the
// value.
class SettingsHandler
{
public:
    // Persistence bits.
    static constexpr int kTemporary = 1;
    static constexpr int kPersistent = 2;
    static constexpr int kPermanent = 4;
    static constexpr int kProfile = 8;
    // An unrecognised persistence text: temporary and profile together.
    static constexpr int kUnknownPersistence = kTemporary | kProfile;
    // Kept in the user defaults, and marking the store dirty when changed.
    static constexpr int kKeptInUserDefaults = kPersistent | kPermanent;

    static constexpr int kInternal = 0;
    static constexpr int kPublic = 1;
    static constexpr int kUnknownVisibility = 2;

    // A setting's own change event: the new value.
    using ChangedEvent = Event<const Variant&>;
    // Every setting's change: key, old value, new value.
    using AnyChangedEvent = Event<const std::string&, const Variant&, const Variant&>;

    SettingsHandler(const SettingsHandler&) = delete;
    SettingsHandler& operator=(const SettingsHandler&) = delete;
    virtual ~SettingsHandler();

    // Creates the process-wide store; its user defaults are those of the installed platform services.
    static SettingsHandler& Create();
    static void Destroy();
    // The store, or nullptr before Create and after Destroy.
    static SettingsHandler* Instance();
    // Grows whenever any value may have changed (the store made or dropped, a key declared, a value set or
    // loaded), so that a reader may keep what it read while the number stays. Any thread, without a lock.
    static uint64_t GetRevision();

    // "temporary", "persistent", "permanent", "profile"; anything else gives kUnknownPersistence.
    static int ParsePersistence(std::string_view text);
    // "internal", "public"; anything else gives kUnknownVisibility.
    static int ParseVisibility(std::string_view text);

    // Declares the setting with both values set to the default. Registering a key again replaces all of it,
    // value included, and drops its change event; no event fires.
    void Register(std::string_view key, const std::string& description, const Variant& defaultValue,
                  int persistence, int visibility);
    // Declares every "Setting" of the file's "Settings" element (bundle root). A broken file throws
    // CheckReleaseError "Could not read settings definition <path>, reason: ..."; the settings declared
    // before the failure stay.
    void LoadDefinitions(const std::string& path);

    bool Has(std::string_view key) const;
    // The current value, or null for an unknown key. Valid until the key is registered again.
    const Variant* Get(std::string_view key) const;
    // The current value converted; the default converted when the value is unset or does not convert;
    // false, 0, 0.0 or "" for an unknown key.
    bool GetBool(std::string_view key) const;
    int32_t GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    std::string GetString(std::string_view key) const;

    // One-shot reads: the value as its getter gives it, then the setting goes back to its default. An
    // unknown key reads as the getter's zero value and exists afterwards.
    bool TakeBool(std::string_view key);
    float TakeFloat(std::string_view key);
    int32_t ResetToDefault(std::string_view key);
    std::string TakeString(std::string_view key);

    // True when the key exists, whether or not the value changed. A change fires the key's event, then
    // the store's event, and marks the store dirty when the setting is kept in the user defaults.
    bool Set(std::string_view key, const Variant& value);
    // The console command "set": the text as a string value.
    bool SetFromText(std::string_view key, const std::string& text);
    bool ValueEquals(std::string_view key, const Variant& value) const;

    // Valid until the key is registered again: connect at once and keep only the handle. An unknown key
    // gives one shared event that never fires, even if the key is registered later.
    ChangedEvent& GetChangedEvent(std::string_view key);
    AnyChangedEvent& GetAnyChangedEvent() { return m_anyChanged; }

    // Every setting whose persistence shares a bit with the mask goes back to its default.
    void ResetToDefaults(int mask);
    // Resets all but permanent and profile settings, then saves the user defaults.
    void Flush();

    // Replaces the store the persistent settings are kept in; null keeps nothing.
    void SetUserDefaults(std::shared_ptr<IUserDefaults> userDefaults);
    // Every kept setting the user defaults hold a text for takes that text as its value, with no event and
    // no comparison; then the store is clean.
    void LoadFromUserDefaults();
    // When dirty, writes the text of every kept setting and synchronises the user defaults. True when
    // nothing was pending or all was written; false (still dirty) without user defaults or when writing
    // failed.
    bool SaveToUserDefaults();
    bool IsDirty() const { return m_dirty; }

private:
    struct Entry
    {
        Variant value;
        Variant defaultValue;
        std::string description;
        int persistence = 0;
        int visibility = 0;
        std::shared_ptr<ChangedEvent> changedEvent;
    };

    struct KeyHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
    };
    using EntryMap = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    SettingsHandler();
    const Entry* Find(std::string_view key) const;
    Entry* Find(std::string_view key);
    void Update(const std::string& key, Entry& entry, const Variant& value);
    void ResetTaken(std::string_view key);
    // The current value when it passes the test, else the default.
    static const Variant& Readable(const Entry& entry, bool (Variant::*test)() const);

    EntryMap m_entries;
    AnyChangedEvent m_anyChanged;
    bool m_dirty = false;
    std::shared_ptr<IUserDefaults> m_userDefaults;
};

} // namespace vek
