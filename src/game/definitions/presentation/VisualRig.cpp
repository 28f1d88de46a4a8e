/*
 * Reads a rig from XML and carries it through a binary archive. Parse lays a "Visuals" element
 * over the values already held, while Load replaces the whole rig. The archive record has no field
 * names, so Save and Load must go through the same fields in the same order and with the same
 * types.
 */
#include "game/definitions/presentation/VisualRig.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

// Save writes this first and Load hands it to the version check before reading any field.
constexpr uint32_t kVersion = 0;

// A saved flag must be 0 or 1, so that a damaged record is not read as a valid one.
bool ReadFlag(InputArchive& in)
{
    const uint8_t value = in.ReadByte();
    InputArchive::Check(value <= 1, "Invalid bool value");
    return value == 1;
}

} // namespace

void VisualRig::Parse(const pugi::xml_node& visuals)
{
    RigidCharacter = ReadChildName(visuals, "RigidCharacter", RigidCharacter);
    const pugi::xml_node character = visuals.child("RigidCharacter");
    Offset = ReadAttributeVector2(character, "Offset", Offset);
    // One number sets both axes. The test keeps a rig whose axes differ from being flattened to
    // its x scale when the attribute is absent.
    if (character.attribute("Scale")) {
        const float scale = ReadAttributeFloat(character, "Scale", Scale.x);
        Scale = fpVector2(scale, scale);
    }
    Depth = ReadAttributeFloat(character, "Depth", Depth);
    Rotation = ReadAttributeFloat(character, "Rotation", Rotation);
    RenderPriority = ReadChildInt(visuals, "RenderPriority", RenderPriority);
    Animation = ReadChildName(visuals, "Animation", Animation);
    SimpleAnimation = ReadChildName(visuals, "SimpleAnimation", SimpleAnimation);
    PlayOnce = ReadAttributeBool(visuals.child("SimpleAnimation"), "PlayOnce", PlayOnce);
    HoverEffect = ReadChildBool(visuals, "HoverEffect", HoverEffect);

    for (const pugi::xml_node deckElement : visuals.children("TextureDeck")) {
        // This drops decks from earlier elements of the same row as well as inherited ones. With A
        // inherited, then B, then C with "Inherit" false, only C remains.
        if (!ReadAttributeBool(deckElement, "Inherit", true))
            TextureDecks.clear();
        // The deck is added before its sets are read, so an element without any "Set" still adds
        // an empty deck and takes up an index. The same holds for a "Set" without any "Replace".
        TextureDeck& deck = TextureDecks.emplace_back();
        for (const pugi::xml_node setElement : deckElement.children("Set")) {
            TextureSet& set = deck.emplace_back();
            for (const pugi::xml_node replace : setElement.children("Replace"))
                set.push_back({const_string_ref(GetRequiredAttribute(replace, "Part").value()),
                               const_string_ref(GetRequiredAttribute(replace, "Texture").value())});
        }
    }
}

void VisualRig::Save(OutputArchive& out) const
{
    out.WriteVarint(kVersion);
    out.WriteCString(RigidCharacter);
    out.WriteRaw(Offset.x);
    out.WriteRaw(Offset.y);
    out.WriteRaw(Scale.x);
    out.WriteRaw(Scale.y);
    out.WriteRaw(Depth);
    out.WriteRaw(Rotation);
    // Load reads this back as a 32-bit integer and the values before it as floats, so changing a
    // member's type needs the matching read changed too.
    out.WriteRaw(RenderPriority);
    out.WriteCString(Animation);
    out.WriteCString(SimpleAnimation);
    out.WriteBool(PlayOnce);
    out.WriteBool(HoverEffect);
    // Each level writes its count before its elements. One deck with one set of two replacements
    // gives the counts 1, 1 and 2, then four strings, each part before its texture.
    out.WriteVector(TextureDecks, [](OutputArchive& o, const TextureDeck& deck) {
        o.WriteVector(deck, [](OutputArchive& os, const TextureSet& set) {
            os.WriteVector(set, [](OutputArchive& r, const TextureReplace& replace) {
                r.WriteCString(replace.Part);
                r.WriteCString(replace.Texture);
            });
        });
    });
}

void VisualRig::Load(InputArchive& in)
{
    in.ReadVersion(kVersion);
    // Everything is read into a separate rig and moved over at the end, so an exception on the way
    // leaves this one as it was.
    VisualRig loaded;
    loaded.RigidCharacter = in.ReadInternedString();
    loaded.Offset.x = in.ReadFloat();
    loaded.Offset.y = in.ReadFloat();
    loaded.Scale.x = in.ReadFloat();
    loaded.Scale.y = in.ReadFloat();
    loaded.Depth = in.ReadFloat();
    loaded.Rotation = in.ReadFloat();
    loaded.RenderPriority = in.ReadInt32();
    loaded.Animation = in.ReadInternedString();
    loaded.SimpleAnimation = in.ReadInternedString();
    // Flags go through ReadFlag, which rejects any byte above 1 instead of taking it as true.
    loaded.PlayOnce = ReadFlag(in);
    loaded.HoverEffect = ReadFlag(in);
    // Every deck and set takes at least its count's byte, every replacement its two strings' lengths.
    loaded.TextureDecks.resize(in.ReadCount(1));
    for (TextureDeck& deck : loaded.TextureDecks) {
        deck.resize(in.ReadCount(1));
        for (TextureSet& set : deck) {
            set.resize(in.ReadCount(2));
            for (TextureReplace& replace : set) {
                replace.Part = in.ReadInternedString();
                replace.Texture = in.ReadInternedString();
            }
        }
    }
    *this = std::move(loaded);
}

} // namespace vek
