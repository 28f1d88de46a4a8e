// Arbitrary bytes as a definition file: every row reader of the game's definition kinds must either read
// each row or throw a std::exception the loader reports, never crash.
#include "game/definitions/AIDefinition.h"
#include "game/definitions/ActionDefinition.h"
#include "game/definitions/ActorDefinition.h"
#include "game/definitions/AnimationDefinition.h"
#include "game/definitions/AnimationMarkerDefinition.h"
#include "game/definitions/BannerDefinition.h"
#include "game/definitions/BarkDefinition.h"
#include "game/definitions/BodyPartDefinition.h"
#include "game/definitions/BundleDefinition.h"
#include "game/definitions/Constants.h"
#include "game/definitions/ConversationDefinition.h"
#include "game/definitions/DamageInfo.h"
#include "game/definitions/DamageTypeDefinition.h"
#include "game/definitions/DifficultyDefinition.h"
#include "game/definitions/EncounterDefinition.h"
#include "game/definitions/EventDefinition.h"
#include "game/definitions/ExperienceDefinition.h"
#include "game/definitions/FactionDefinition.h"
#include "game/definitions/GameObjectDefinition.h"
#include "game/definitions/GiftDefinition.h"
#include "game/definitions/GroupDefinition.h"
#include "game/definitions/HatDefinition.h"
#include "game/definitions/LootDefinition.h"
#include "game/definitions/MaterialDefinition.h"
#include "game/definitions/MissionObjectiveDefinition.h"

#include <pugixml.hpp>

#include <exception>
#include <functional>

namespace {

void ReadRow(const std::function<void(const pugi::xml_node&)>& read, const pugi::xml_node& row)
{
    try {
        read(row);
    } catch (const std::exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pugi::xml_document document;
    if (!document.load_buffer(data, size))
        return 0;
    for (const pugi::xml_node row : document.first_child().children()) {
        ReadRow([](const pugi::xml_node& r) { vek::ExperienceDefinition().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::FactionDefinition().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::HatDefinition().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::DamageTypeDefinition().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::DamageInfo().Parse(r, "fuzz"); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::DifficultyDefinition().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::BundleDefinition().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::Constants().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::ConversationDefinition().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::EncounterDefinition().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::ActionDefinition().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::AIDefinition().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::AnimationDefinition().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::AnimationMarkerDefinition().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::BannerDefinition().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::BarkDefinition().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::BodyPartDefinition().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::GameObjectDefinition().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::ActorDefinition().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::MaterialDefinition().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::LootDefinition().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::MissionObjectiveDefinition().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::GiftDefinition().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::GroupDefinition().Parse(r); }, row);
        for (const pugi::xml_node event : row.children())
            ReadRow([](const pugi::xml_node& e) { vek::EventDefinition().Parse(e); }, event);
    }
    return 0;
}
