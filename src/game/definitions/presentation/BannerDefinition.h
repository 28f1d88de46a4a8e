#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

#include <string>

namespace vek {

// The look, channel, sound, effect and lifetime of a heads-up banner ("Definitions/banners.xml", stage 3).
// At most one banner of a channel shows at a time.
class BannerDefinition : public DefinitionBase_AutoDecl<BannerDefinition>
{
public:
    static const DefinitionTable<BannerDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    std::string sprite; // the banner's layout in the "UI/ui" sprite file
    std::string channel;
    std::string sound; // a sound cue
    std::string particleEffect;
    float life = 0.0f; // seconds
};

} // namespace vek
