#include "game/definitions/presentation/BannerDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<BannerDefinition> g_table("Banners", "Banner", "Name", "Definitions/banners.xml", 3);

// A child without text keeps the current value, unlike most text readers.
void ReadText(const pugi::xml_node& row, const char* name, std::string& value)
{
    const char* text = row.child_value(name);
    if (*text != '\0')
        value = text;
}

} // namespace

const DefinitionTable<BannerDefinition>& BannerDefinition::GetTable()
{
    return g_table;
}

void BannerDefinition::Parse(const pugi::xml_node& row)
{
    ReadText(row, "Sprite", sprite);
    ReadText(row, "Channel", channel);
    ReadText(row, "Sound", sound);
    ReadText(row, "ParticleEffect", particleEffect);
    life = ReadChildFloat(row, "Life", life);
}

} // namespace vek
