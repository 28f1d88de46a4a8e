// Arbitrary bytes as a definition file, read by the row readers of the scene kinds (cutscenes, effects,
// backdrops, environments, hulls, menus, pointers, tips, tutorials, world texts) and the crew and battle
// kinds (personas, perks, modifiers, physical objects, pickups, projectiles, trails) and the campaign and
// equipment kinds (outsets, modals, quests, rankings, space locations, weapons, utilities, treasure, rare
// hats, room templates): each must either read every row or throw a std::exception the loader reports,
// never crash.
#include "game/definitions/presentation/BackdropBodyDefinition.h"
#include "game/definitions/presentation/BackdropDefinition.h"
#include "game/definitions/presentation/CutsceneDefinition.h"
#include "game/definitions/presentation/EffectDefinition.h"
#include "game/definitions/encounters/EnvironmentDefinition.h"
#include "game/definitions/encounters/HullDecalDefinition.h"
#include "game/definitions/encounters/HullDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/definitions/presentation/ModalDefinition.h"
#include "game/definitions/actors/ModifierDefinition.h"
#include "game/definitions/campaign/OutsetDefinition.h"
#include "game/definitions/actors/PerkDefinition.h"
#include "game/definitions/actors/PersonaDefinition.h"
#include "game/definitions/objects/PhysicalObjectDefinition.h"
#include "game/definitions/items/PickupDefinition.h"
#include "game/definitions/presentation/PointerDefinition.h"
#include "game/definitions/items/ProjectileDefinition.h"
#include "game/definitions/campaign/QuestDefinition.h"
#include "game/definitions/campaign/RankingDefinition.h"
#include "game/definitions/items/RareHatDefinition.h"
#include "game/definitions/encounters/RoomTemplate.h"
#include "game/definitions/campaign/SpaceLocationDefinition.h"
#include "game/definitions/presentation/TipDefinition.h"
#include "game/definitions/presentation/TrailDefinition.h"
#include "game/definitions/items/TreasureDefinition.h"
#include "game/definitions/presentation/TutorialDefinition.h"
#include "game/definitions/presentation/TutorialPopupDefinition.h"
#include "game/definitions/items/UtilityDefinition.h"
#include "game/definitions/items/WeaponDefinition.h"
#include "game/definitions/presentation/WorldTextDefinition.h"

#include <pugixml.hpp>

#include <exception>

namespace {

// A fresh record of the kind reads the row twice, as a row over its template would.
template <class T> void ReadRow(const pugi::xml_node& row)
{
    try {
        T record;
        record.Parse(row);
        record.Parse(row);
    } catch (const std::exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vek;
    pugi::xml_document document;
    if (!document.load_buffer(data, size))
        return 0;
    for (const pugi::xml_node row : document.first_child().children()) {
        ReadRow<CutsceneDefinition>(row);
        ReadRow<EffectDefinition>(row);
        ReadRow<BackdropBodyDefinition>(row);
        ReadRow<BackdropDefinition>(row);
        ReadRow<EnvironmentDefinition>(row);
        ReadRow<HullDecalDefinition>(row);
        ReadRow<HullDefinition>(row);
        ReadRow<MenuDefinition>(row);
        ReadRow<PointerDefinition>(row);
        ReadRow<TipDefinition>(row);
        ReadRow<TutorialDefinition>(row);
        ReadRow<TutorialPopupDefinition>(row);
        ReadRow<WorldTextDefinition>(row);
        ReadRow<PersonaDefinition>(row);
        ReadRow<PerkDefinition>(row);
        ReadRow<ModifierDefinition>(row);
        ReadRow<PhysicalObjectDefinition>(row);
        ReadRow<PickupDefinition>(row);
        ReadRow<ProjectileDefinition>(row);
        ReadRow<TrailDefinition>(row);
        ReadRow<OutsetDefinition>(row);
        ReadRow<ModalDefinition>(row);
        ReadRow<QuestDefinition>(row);
        ReadRow<RankingDefinition>(row);
        ReadRow<SpaceLocationDefinition>(row);
        ReadRow<WeaponDefinition>(row);
        ReadRow<UtilityDefinition>(row);
        ReadRow<TreasureDefinition>(row);
        ReadRow<RareHatDefinition>(row);
        ReadRow<RoomTemplate>(row);
    }
    return 0;
}
