#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vek {

class InputArchive;
class OutputArchive;
class PerkDefinition;

// The runtime state of one perk an actor has; each perk class keeps and saves its own. Made through the
// creator registered for the perk definition's "Class".
class PerkData
{
public:
    using Creator =
        std::function<std::shared_ptr<PerkData>(std::shared_ptr<const PerkDefinition> definition)>;

    explicit PerkData(std::shared_ptr<const PerkDefinition> definition);
    PerkData(const PerkData&) = delete;
    PerkData& operator=(const PerkData&) = delete;
    virtual ~PerkData();

    virtual void Save(OutputArchive& out) const = 0;
    // Throws InputArchive::CorruptData.
    virtual void Load(InputArchive& in) = 0;

    // Null when the perk definition is unknown or no creator is registered for its class.
    static std::shared_ptr<PerkData> Create(std::string_view perkName);
    // Registers (or replaces) the creator of one perk class. At start-up, before any perk is made.
    static void RegisterType(const std::string& perkClass, Creator creator);
    // Registers the creators of every perk class, once at start-up.
    static void RegisterTypes();

    const std::shared_ptr<const PerkDefinition> Definition;
};

} // namespace vek
