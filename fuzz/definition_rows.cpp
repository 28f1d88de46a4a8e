// Arbitrary bytes as a definition file: every row reader of the game's definition kinds must either read
// each row or throw a std::exception the loader reports, never crash.
#include "game/definitions/actors/AIDefinition.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/presentation/AnimationDefinition.h"
#include "game/definitions/presentation/AnimationMarkerDefinition.h"
#include "game/definitions/presentation/BannerDefinition.h"
#include "game/definitions/actors/BarkDefinition.h"
#include "game/definitions/actors/BodyPartDefinition.h"
#include "game/definitions/items/BundleDefinition.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/presentation/ConversationDefinition.h"
#include "game/definitions/actors/DamageInfo.h"
#include "game/definitions/actors/DamageTypeDefinition.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/encounters/EventDefinition.h"
#include "game/definitions/actors/ExperienceDefinition.h"
#include "game/definitions/actors/FactionDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/campaign/GiftDefinition.h"
#include "game/definitions/actors/GroupDefinition.h"
#include "game/definitions/items/HatDefinition.h"
#include "game/definitions/items/LootDefinition.h"
#include "game/definitions/objects/MaterialDefinition.h"
#include "game/definitions/campaign/MissionObjectiveDefinition.h"
#include "game/space/SpaceActorDefinition.h"
#include "game/space/SpaceCharacterDefinition.h"
#include "game/space/TerritoryDefinition.h"

#include <pugixml.hpp>

#include <exception>
#include <functional>

namespace {

// Gives one reader one row inside its own try block, so a throw ends only that attempt: the next
// kind still gets the same row, and later rows are still reached. Without this, a row that the
// first kind refuses would hide it from all the kinds after it.
void ReadRow(const std::function<void(const pugi::xml_node&)>& read, const pugi::xml_node& row)
{
    // The handler takes std::exception and what derives from it, std::bad_alloc included. Anything
    // else thrown passes through and ends the run as a finding, so widening this to a catch-all
    // would hide such errors.
    try {
        read(row);
    } catch (const std::exception&) {
    }
}

} // namespace

// The document and the definitions are made anew on each call, so no parsed row carries over from
// one input to the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pugi::xml_document document;
    // load_buffer parses a private copy and leaves the fuzzer's bytes alone. The result converts
    // to false for malformed XML and for input without an element, empty input included, so the
    // loop below has a root element to start from.
    if (!document.load_buffer(data, size))
        return 0;
    // Rows are picked by position, not by name: each child of the first top-level element counts.
    // Text counts too, so "<A>x<B/></A>" gives two rows, the text "x" and then B, and the readers
    // also meet a node without name, attributes or children.
    for (const pugi::xml_node row : document.first_child().children()) {
        // Each attempt parses into a new temporary, so fields left half filled by a throw never
        // reach the next row. The temporary is also destroyed inside ReadRow's try block.
        ReadRow([](const pugi::xml_node& r) { vek::ExperienceDefinition().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::FactionDefinition().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::HatDefinition().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::DamageTypeDefinition().Parse(r); }, row);
        // This Parse takes a second argument, kept constant so that the outcome varies with the
        // row alone.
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
        ReadRow([](const pugi::xml_node& r) { vek::TerritoryDefinition().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::SpaceActorDefinition().Parse(r); }, row);
        ReadRow([](const pugi::xml_node& r) { vek::SpaceCharacterDefinition().Parse(r); }, row);
        // Events are read one level deeper: in "<A><B><C/></B></A>", B goes to the readers above
        // and C goes to EventDefinition alone.
        for (const pugi::xml_node event : row.children())
            ReadRow([](const pugi::xml_node& e) { vek::EventDefinition().Parse(e); }, event);
    }
    // Refused rows still end in 0, so inputs that throw can stay in the corpus and be mutated
    // further.
    return 0;
}
