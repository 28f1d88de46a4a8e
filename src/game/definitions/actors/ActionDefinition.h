#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/archive/PropertyMap.h"
#include "game/definitions/actors/DamageInfo.h"

#include <cstdint>
#include <string_view>

namespace vek {

// The game states in which an action is available ("GameState"), tested with the current state's bit.
enum GameStateMaskType : uint32_t
{
    kGameStateNone = 0,
    kGameStateTactics = 1,
    kGameStateRoaming = 2,
    kGameStateAny = 0xffffffffu,
};

// "any" every state, "" or "none" no state, else a ';' or '|' list of "tactics" and "roaming"; the text is
// trimmed of white space first.
uint32_t ParseGameStateMask(std::string_view text);

// One thing an actor can do in a battle ("Definitions/actions.xml", stage 3): the class that runs it, its
// texts, presentation, input, limits, damage and properties. Actors and AI abilities name it.
class ActionDefinition : public DefinitionBase_AutoDecl<ActionDefinition>
{
public:
    static const DefinitionTable<ActionDefinition>& GetTable();

    // Numbers the record from the process-wide read counter, then resets both text ids to the ones the row's
    // name gives before reading; a row that names no ids of its own thus never inherits them.
    void Parse(const pugi::xml_node& row) override;

    const_string_ref localizedNameId;
    const_string_ref localizedDescriptionId;
    const_string_ref actionClass; // the action kind the factory creates
    const_string_ref localizedVerbId{"action_verb_use"};
    const_string_ref type;
    const_string_ref icon;
    const_string_ref selectAnimationInput;  // sent to the animation machine on select
    const_string_ref performAnimationInput; // and on perform
    const_string_ref displayDamageDetails;
    const_string_ref selectSound{"action_select"};
    const_string_ref performSound;
    const_string_ref performEffect;
    const_string_ref performEffectBone;
    const_string_ref inputAction; // a user-input action
    uint32_t inputTrigger = 1;    // which of its transitions counts ("down")
    int32_t cooldown = 0;
    int32_t usesPerMission = 0; // 0 or less: no limit
    uint32_t gameStates = kGameStateTactics;
    float holdCamera = 0.5f;
    bool delayGrayedOut = false;
    bool free = false;
    bool blocking = true;
    bool stationary = false;
    bool applyDamageBonuses = false;
    bool alertsEnemies = false;
    bool displayNameOnPerform = true;
    bool showPathUI = false;
    bool isBaseAction = false;
    bool showHealthBars = false;
    bool hideCancelButton = false;
    bool useCover = false;
    int32_t index = 0; // the order in which rows were read, over the whole run
    DamageInfo damage;
    PropertyMap properties;
};

} // namespace vek
