/*
 * Holds the table that ties each sequence kind's name to a function making an empty sequence of
 * that kind, and copies it into the registry that loading looks names up in. RegisterSequenceTypes
 * has to run before a sequence list is read, since an unregistered name is rejected there.
 * Registration and the name listing walk the same table, so they agree on names and order.
 */
#include "game/script/ScriptTypes.h"

#include "game/script/sequences/SequenceActorEffect.h"
#include "game/script/sequences/SequenceAlarm.h"
#include "game/script/sequences/SequenceConversation.h"
#include "game/script/sequences/SequenceEnemyIntro.h"
#include "game/script/sequences/SequenceGameObjectEffect.h"
#include "game/script/sequences/SequenceHurt.h"
#include "game/script/sequences/SequenceInfoCards.h"
#include "game/script/sequences/SequenceProjectile.h"
#include "game/script/sequences/SequenceSelfDestruct.h"
#include "game/script/sequences/SequenceSpawn.h"
#include "game/script/sequences/SequenceTeleport.h"
#include "game/script/sequences/SequenceTriggerTrap.h"
#include "game/script/sequences/SequenceTurn.h"
#include "game/script/sequences/SequenceVictory.h"
#include "game/script/sequences/SequenceWait.h"

#include <memory>
#include <utility>

namespace vek {
namespace {

template <class Kind> SequencePtr Make()
{
    return std::make_shared<Kind>();
}

// The kinds in their order of registration; a kind whose record is the base record alone is a plain
// sequence of its name.
const std::vector<std::pair<std::string, SequenceMaker>>& Kinds()
{
    static const auto plain = [](const char* name) -> std::pair<std::string, SequenceMaker> {
        // The maker keeps the pointer, not a copy of the text, so the name has to outlive the
        // table; the string literals passed below do.
        return {name, [name] { return std::make_shared<Sequence>(name); }};
    };
    // For a kind with its own class the name stands twice, here and in the constructor of that
    // class. The two have to match: saving writes the constructor's name, and loading looks up
    // this one.
    static const std::vector<std::pair<std::string, SequenceMaker>> kinds = {
        {"wait", &Make<SequenceWait>},
        {"actorEffect", &Make<SequenceActorEffect>},
        {"turn", &Make<SequenceTurn>},
        plain("camera"),
        {"enemyIntro", &Make<SequenceEnemyIntro>},
        plain("evacIntro"),
        {"spawn", &Make<SequenceSpawn>},
        plain("evac"),
        {"projectile", &Make<SequenceProjectile>},
        plain("board"),
        {"conversation", &Make<SequenceConversation>},
        plain("objective"),
        {"alarm", &Make<SequenceAlarm>},
        {"gameObjectEffect", &Make<SequenceGameObjectEffect>},
        {"teleport", &Make<SequenceTeleport>},
        {"triggerTrap", &Make<SequenceTriggerTrap>},
        plain("endGame"),
        plain("newGamePlus"),
        plain("event"),
        {"hurt", &Make<SequenceHurt>},
        {"victory", &Make<SequenceVictory>},
        {"selfDestruct", &Make<SequenceSelfDestruct>},
        {"infoCards", &Make<SequenceInfoCards>},
    };
    return kinds;
}

} // namespace

void RegisterEngineScriptNodes() {}

void RegisterGameScriptNodes() {}

void RegisterSequenceTypes()
{
    for (const auto& [name, maker] : Kinds())
        RegisterSequenceType(name, maker);
}

std::vector<std::string> SequenceTypeNames()
{
    std::vector<std::string> names;
    for (const auto& kind : Kinds())
        names.push_back(kind.first);
    return names;
}

} // namespace vek
