#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/archive/PropertyMap.h"
#include "game/definitions/actors/ActorChanges.h"

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace vek {

// A temporary state put on an actor in battle, for some rounds and up to some stacks
// ("Definitions/modifiers.xml", stage 3).
class ModifierDefinition : public DefinitionBase_AutoDecl<ModifierDefinition>
{
public:
    enum RemoveTimeEnum : int32_t
    {
        kRemoveNever = 0,
        kRemoveTurnStart = 1,
        kRemoveActorDone = 2,
        kRemoveTurnEnd = 3,
    };
    // Keys of the event property maps.
    enum EventPropertiesEnum : int32_t
    {
        kOnActorDone = 0,
        kOnMoveDone = 1,
    };
    struct OngoingEffect
    {
        const_string_ref effect;
        const_string_ref bone;
    };

    static const DefinitionTable<ModifierDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    const_string_ref localizedNameId;
    const_string_ref icon;
    const_string_ref worldTextDefinition;
    const_string_ref animation;
    std::vector<OngoingEffect> ongoingEffects; // a row's follow its template's
    int32_t roundsActive = 0;
    int32_t maxStack = 0; // 0 for no limit
    const_string_ref removeOnActionSelected;
    const_string_ref removeOnActionDone;
    const_string_ref tickTutorial;
    const_string_ref activateTutorial;
    bool activateTutorialInstantly = false;
    int32_t removeTime = kRemoveNever; // RemoveTimeEnum
    bool disableMove = false;
    bool disableAction = false;
    bool disableCover = false;
    bool worldTextOnAttack = false;
    bool worldTextOnAdded = true;
    ActorChanges changes;
    std::map<int32_t, PropertyMap> eventProperties; // by EventPropertiesEnum
};

// "turn_start", "actor_done", "turn_end", compared exactly; kRemoveNever for any other text.
int32_t ParseRemoveTime(std::string_view name);

} // namespace vek
