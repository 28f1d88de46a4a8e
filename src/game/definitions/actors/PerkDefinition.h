#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/archive/PropertyMap.h"
#include "game/definitions/actors/ActorChanges.h"

namespace vek {

// A lasting ability a crew member gains with its levels ("Definitions/perks.xml", stage 3). Its class
// names the perk-data type the perk runtime creates for it.
class PerkDefinition : public DefinitionBase_AutoDecl<PerkDefinition>
{
public:
    static const DefinitionTable<PerkDefinition>& GetTable();

    // The text ids default to "perk_" + the row's own name and that + "_desc", also over a template's.
    void Parse(const pugi::xml_node& row) override;

    const_string_ref localizedNameId;
    const_string_ref localizedDescriptionId;
    const_string_ref icon;
    const_string_ref perkClass;
    const_string_ref obsolete; // a perk this one supersedes
    const_string_ref worldTextDefinition;
    const_string_ref tickTutorial;
    const_string_ref sound;
    const_string_ref applyEffect;
    const_string_ref applyEffectBone;
    const_string_ref achievementCounter;
    bool disableForTemporaryWeapons = false;
    bool manual = false;          // contributes nothing to crew assembly
    const_string_ref useModifier; // its changes count once per instance of this modifier
    ActorChanges changes;
    PropertyMap properties; // the same "Property" children as those of the changes
};

} // namespace vek
