#pragma once

#include <string_view>

namespace vek {

class Actor;
class PerkDataChargebeam;
class PerkDataFlanker;
class PerkDataLeader;
class PerkSimulator;

// The data of the actor's first perk of that definition name when it is of the wanted kind; else null.
PerkDataFlanker* FindPerkDataFlanker(PerkSimulator& perks, const Actor& actor, std::string_view perkName);
PerkDataLeader* FindPerkDataLeader(PerkSimulator& perks, const Actor& actor, std::string_view perkName);
PerkDataChargebeam* FindPerkDataChargebeam(PerkSimulator& perks, const Actor& actor,
                                           std::string_view perkName);

} // namespace vek
